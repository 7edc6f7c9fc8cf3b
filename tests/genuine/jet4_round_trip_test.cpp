// Round trip over the genuine Jet 4 samples: what jetcheck's dump shows of a
// sample (tables, rows, indexes, relations, queries) is read into a schema
// and rows, written by the Jet 4 writer, and the dump of the new file must
// show the same. A sample holding what the writer does not model is skipped
// with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "dump_reader.h"
#include "engine/genuine/writer/jet4_writer.h"
#include "external_readers.h"
#include "jet4_samples.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace kelvra_test {
namespace {

// The dump without its FORMAT line and the lines that begin with one of `prefixes`.
std::string Without(const std::string& dump, const std::vector<std::string>& prefixes) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line)) {
    bool drop = line.rfind("FORMAT\t", 0) == 0;
    for (const std::string& p : prefixes) drop = drop || line.rfind(p, 0) == 0;
    if (!drop) out += line + "\n";
  }
  return out;
}

class RoundTrip : public testing::TestWithParam<Jet4Sample> {};

TEST_P(RoundTrip, DumpIsUnchanged) {
  const Jet4Sample& sample = GetParam();
  const std::string source = PathOf(sample).string();
  KELVRA_SKIP_IF(MissingSharedFile(source));
  KELVRA_SKIP_IF(JetcheckMissing());

  const std::string before = JetcheckDump(source, true);
  engine::Result<DumpDatabase> read = ReadDump(JetcheckDump(source, true, true));
  ASSERT_TRUE(read.ok()) << read.status().description();
  if (!read->unsupported.empty()) {
    KELVRA_SKIP_IF(sample.file + std::string(" holds what the writer does not model: ") +
                   read->unsupported.front());
  }

  TempFolder work;
  const std::string written = work.File(sample.file);
  // A query that the engine's parser does not take (Jet's DELETE of a field
  // list, say) fails the write with its name; it is left out and the rest
  // written again.
  std::vector<std::string> leftOut;
  while (true) {
    VectorRowSource rows(read->schema, read->rows);
    const engine::Status status =
        engine::genuine::writer::WriteJet4File(read->schema, rows, written);
    if (status.ok()) break;
    auto& queries = read->schema.queries;
    auto named = std::find_if(queries.begin(), queries.end(), [&](const auto& q) {
      return status.description().find("query '" + q.name + "'") != std::string::npos;
    });
    ASSERT_NE(named, queries.end()) << status.description();
    std::cout << "left out: " << status.description() << "\n";
    leftOut.push_back("QUERY\t" + named->name + "\t");
    queries.erase(named);
  }
  EXPECT_EQ(JetcheckProblems(written), "");
  // The FORMAT line names the Access version of the file's properties: ours
  // are always Access 2000's (V2000), as the template that every file starts from.
  EXPECT_EQ(FirstDifference(Without(before, leftOut), Without(JetcheckDump(written, true), {})),
            "");
}

INSTANTIATE_TEST_SUITE_P(Jet4Samples, RoundTrip, testing::ValuesIn(kJet4Samples),
                         [](const testing::TestParamInfo<Jet4Sample>& param) {
                           std::string name = param.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kelvra_test
