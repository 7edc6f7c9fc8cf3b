// Genuine Jet 4 files saved by the real program when a run ends: every Jet 4
// sample that holds only what the writer carries, saved by a run that
// changes nothing of it, reads back the same through every reader the
// machine has (jetcheck's dump, libmdb's tools, mdb-reader, our reader); a
// file made with -g -c and changed by a second run passes jetcheck's check
// and reads back alike through every reader. A sample that holds what the
// writer cannot carry, and a file with a validation rule, must be refused
// and left byte-identical.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dump_format.h"
#include "dump_reader.h"
#include "engine/genuine/writer/jet4_writer.h"
#include "external_readers.h"
#include "jet4_samples.h"
#include "script/script_interpreter.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "writer_cases.h"
#include "written_file_check.h"

namespace kelvra_test {
namespace {

namespace fs = std::filesystem;

// How the run reaches the file's tables before the save.
enum class Reach {
  streamed,  // no statement uses them: the save reads them from the file itself
  copied,    // each is made ready for a change: the save reads the working copy
};

struct Case {
  Jet4Sample sample;
  Reach reach;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.sample.file << (c.reach == Reach::streamed ? " streamed" : " copied");
}

// Lines of `text` with each run of consecutive lines that begin with
// `prefix` sorted: readers may walk a table's rows in another order than
// the file that was saved from it.
std::string SortRuns(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string out, line;
  std::vector<std::string> run;
  auto flush = [&] {
    std::sort(run.begin(), run.end());
    for (const std::string& kept : run) out += kept + "\n";
    run.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) {
      run.push_back(line);
      continue;
    }
    flush();
    out += line + "\n";
  }
  flush();
  return out;
}

// The dump without its FORMAT line, which names the Access version of the
// file's properties: a saved file has Access 2000's, as the writer's template.
std::string WithoutFormat(const std::string& dump) {
  std::istringstream in(dump);
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.rfind("FORMAT\t", 0) != 0) out += line + "\n";
  }
  return out;
}

std::string OurView(const std::string& file) {
  auto reader = engine::genuine::GenuineReader::Open(file, {});
  if (!reader.ok()) return "ERROR " + reader.status().description();
  std::ostringstream out;
  const engine::Status dumped = WriteDump(**reader, "file", out);
  if (!dumped.ok()) return "ERROR " + dumped.description();
  return SortRuns(WithoutFormat(out.str()), "ROW\t");
}

// What each reader the machine has gives for `file`, reader by reader.
std::vector<std::pair<std::string, std::string>> Views(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> views;
  views.emplace_back("our reader", OurView(file));
  if (JetcheckMissing().empty()) {
    views.emplace_back("jetcheck", SortRuns(WithoutFormat(JetcheckDump(file, true)), "ROW\t"));
  }
  if (HaveMdbTools()) views.emplace_back("libmdb", MdbToolsRows(file));
  if (!MdbReaderModules().empty()) views.emplace_back("mdb-reader", MdbReaderView(file));
  return views;
}

// Whether the statements' grammar takes `name` as a table name: one
// identifier that is no keyword.
bool IsPlainName(const std::string& name) {
  ScriptInterpreter interpreter;
  interpreter.lexer.Tokenize(name.c_str());
  return interpreter.lexer.Next().kind == idT && interpreter.lexer.Next().kind == endfileT;
}

// A script that changes nothing of the file but makes the run save it: a
// table made and dropped again. For Reach::copied, before that each table
// is read (which copies its rows) and, where the statements' grammar takes
// its name, made ready for changes by a DELETE of no record.
std::string ScriptFor(const std::string& file, Reach reach) {
  std::string script;
  if (reach == Reach::copied) {
    auto reader = engine::genuine::GenuineReader::Open(file, {});
    if (reader.ok()) {
      for (const auto& table : (*reader)->schema().tables) {
        script += "SELECT Count(*) FROM [" + table.name + "];\n";
        if (IsPlainName(table.name)) script += "DELETE FROM " + table.name + " WHERE 1 = 0;\n";
      }
    }
  }
  return script + "CREATE TABLE KelvraScratch (a LONG);\nDROP TABLE KelvraScratch;\n";
}

ProgramOutcome RunKelvra(const TempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(KELVRA_BINARY, arguments, folder.path());
}

// A save renames a new file over the old one: the inode tells them apart
// even when the bytes are the same (a save within the second of the write).
ino_t InodeOf(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Saves `file` (in `work`) by a run that changes nothing of it, reaching
// its tables as `reach` says, and expects every reader to read it as before;
// a file that holds what the writer cannot carry must be refused and left
// byte-identical, and the test is skipped saying so.
void ExpectSaveKeepsWhatReadersRead(const TempFolder& work, const std::string& file, Reach reach) {
  const std::string before = ReadBytes(file);
  const ino_t inodeBefore = InodeOf(file);
  const auto viewsBefore = Views(file);
  work.Write("save.sql", ScriptFor(file, reach));

  const ProgramOutcome run = RunKelvra(work, {"save.sql", fs::path(file).filename().string()});
  ASSERT_EQ(run.errors, "");
  for (const char* refusal : {"holds what Kelvra cannot write back", "database password"}) {
    const std::size_t at = run.output.find(refusal);
    if (at == std::string::npos) continue;
    EXPECT_TRUE(ReadBytes(file) == before) << "a refused file was written";
    const std::size_t line = run.output.rfind('\n', at) + 1;
    GTEST_SKIP() << "skipped: refused, as it must be: "
                 << run.output.substr(line, run.output.find('\n', at) - line);
  }
  ASSERT_TRUE(run.exited && run.status == 0) << run.output;
  EXPECT_NE(InodeOf(file), inodeBefore) << "the file was not saved";
  if (JetcheckMissing().empty()) {
    EXPECT_EQ(JetcheckProblems(file), "");
  }
  const auto viewsAfter = Views(file);
  ASSERT_EQ(viewsAfter.size(), viewsBefore.size());
  for (std::size_t i = 0; i < viewsBefore.size(); ++i) {
    SCOPED_TRACE(viewsBefore[i].first);
    EXPECT_EQ(FirstDifference(viewsBefore[i].second, viewsAfter[i].second), "");
  }
}

std::string ReachName(Reach reach) { return reach == Reach::streamed ? "_streamed" : "_copied"; }

class ProgramSave : public testing::TestWithParam<Case> {};

TEST_P(ProgramSave, ARunThatChangesNothingSavesWhatEveryReaderReadsBefore) {
  const Case& c = GetParam();
  const fs::path source = PathOf(c.sample);
  KELVRA_SKIP_IF(MissingSharedFile(source));
  TempFolder work;
  const std::string file = work.File("sample.mdb");
  fs::copy_file(source, file);
  ExpectSaveKeepsWhatReadersRead(work, file, c.reach);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Jet4Sample& sample : kJet4Samples) {
    for (Reach reach : {Reach::streamed, Reach::copied}) cases.push_back({sample, reach});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Jet4Samples, ProgramSave, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& param) {
                           std::string name = param.param.sample.file;
                           return name.substr(0, name.find('.')) + ReachName(param.param.reach);
                         });

// The writer's generated cases (every type with its edge values, indexes,
// relations, saved queries of every kind, a wide table), written by the
// writer and then saved by the program: what the working copy keeps of each
// value, index, relation and query survives. The pass-through query is left
// out: a file holding one stays read-only.
struct GeneratedCase {
  const char* name;
  WriterCase (*make)();
  Reach reach;
};

void PrintTo(const GeneratedCase& c, std::ostream* out) { *out << c.name << ReachName(c.reach); }

class GeneratedSave : public testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedSave, ARunThatChangesNothingSavesWhatEveryReaderReadsBefore) {
  WriterCase generated = GetParam().make();
  auto& queries = generated.schema.queries;
  queries.erase(std::remove_if(queries.begin(), queries.end(),
                               [](const engine::genuine::Query& query) {
                                 return query.kind == engine::genuine::QueryKind::passThrough;
                               }),
                queries.end());
  TempFolder work;
  const std::string file = work.File("generated.mdb");
  VectorRowSource rows(generated.schema, generated.rows);
  const engine::Status written =
      engine::genuine::writer::WriteJet4File(generated.schema, rows, file);
  ASSERT_TRUE(written.ok()) << written.description();
  ExpectSaveKeepsWhatReadersRead(work, file, GetParam().reach);
}

std::vector<GeneratedCase> AllGeneratedCases() {
  const std::pair<const char*, WriterCase (*)()> makers[] = {
      {"EveryType", EveryTypeCase}, {"Index", IndexCase}, {"Relation", RelationCase},
      {"Query", QueryCase},         {"Wide", WideCase},
  };
  std::vector<GeneratedCase> cases;
  for (const auto& [name, make] : makers) {
    for (Reach reach : {Reach::streamed, Reach::copied}) {
      // The working copy keeps a DOUBLE or SINGLE of -0 as 0 (SQLite stores
      // a whole REAL as an integer), which the every-type case holds: that
      // case streams only.
      if (std::string(name) == "EveryType" && reach == Reach::copied) continue;
      cases.push_back({name, make, reach});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WriterCases, GeneratedSave, testing::ValuesIn(AllGeneratedCases()),
                         [](const testing::TestParamInfo<GeneratedCase>& param) {
                           return param.param.name + ReachName(param.param.reach);
                         });

const char* const kCreateScript =
    R"(CREATE TABLE Customers (Id COUNTER CONSTRAINT pkCustomers PRIMARY KEY, Name TEXT(50) NOT NULL, Note MEMO, Joined DATETIME, Credit CURRENCY, Active BIT);
CREATE UNIQUE INDEX ByName ON Customers (Name);
CREATE TABLE Orders (OrderId LONG CONSTRAINT pkOrders PRIMARY KEY, CustomerId LONG CONSTRAINT toCustomer REFERENCES Customers (Id), Amount DOUBLE);
INSERT INTO Customers (Name, Note, Joined, Credit, Active) VALUES ("Ann", "first", #1/2/2001 10:30:00#, 12.34, True);
INSERT INTO Customers (Name, Note, Joined, Credit, Active) VALUES ("Bjørn 😀", Null, #12/31/9999#, -92233720368.5477, False);
INSERT INTO Orders VALUES (1, 1, 2.5);
CREATE VIEW BigOrders AS SELECT OrderId, Amount FROM Orders WHERE Amount > 1;
)";

const char* const kChangeScript = R"(INSERT INTO Orders VALUES (2, 2, 10);
INSERT INTO Orders VALUES (3, 99, 1);
UPDATE Customers SET Note = "changed" WHERE Name = "Ann";
DELETE FROM Customers WHERE Id = 2;
INSERT INTO Customers (Name) VALUES ("Cy");
CREATE INDEX ByAmount ON Orders (Amount DESC);
)";

// -g -c makes a genuine Jet 4 file; a second run changes it (two of its
// statements fail: an order of no customer, a customer with orders). The
// file passes jetcheck's check, every reader reads it as ours does, and
// Jackcess can change it.
TEST(ProgramCreate, AGenuineFileMadeAndChangedReadsBackThroughEveryReader) {
  TempFolder work;
  work.Write("create.sql", kCreateScript);
  work.Write("change.sql", kChangeScript);
  const ProgramOutcome created = RunKelvra(work, {"-g", "-c", "create.sql", "shop.mdb"});
  ASSERT_EQ(created.output.substr(created.output.find('\n') + 1), "\nNo errors\n\n");
  const ProgramOutcome changed = RunKelvra(work, {"change.sql", "shop.mdb"});
  EXPECT_EQ(changed.status, 2) << changed.output;
  const std::string file = work.File("shop.mdb");
  EXPECT_EQ(ReadBytes(file).substr(4, 15), "Standard Jet DB");

  const std::string ours = OurView(file);
  EXPECT_NE(ours.find("ROW\t1\tAnn\tchanged\t"), std::string::npos) << ours;
  EXPECT_NE(ours.find("ROW\t3\tCy\t"), std::string::npos) << ours;
  EXPECT_EQ(ours.find("ROW\t3\t99\t"), std::string::npos) << ours;
  KELVRA_SKIP_IF(JetcheckMissing());
  EXPECT_EQ(JetcheckProblems(file), "");
  const CommandResult compared =
      RunCommand("node " + Quote(KELVRA_TEST_SOURCE_DIR "/compare_readers.mjs") + " --ours " +
                 Quote(GENUINE_DUMP_BINARY) + " --test-data " + Quote(TEST_DATA_FILE_BINARY) +
                 " --file " + Quote(file) + " --jetcheck ../shared/tools/jackcess/jetcheck" +
                 " --mdb-reader " + Quote(MdbReaderModules()));
  EXPECT_EQ(compared.status, 0) << compared.output;
  EXPECT_EQ(ChangeThroughJackcess(file, work.path().string()), "");
  EXPECT_EQ(JetcheckProblems(file), "");
}

// A field's validation rule is a rule of the data that the writer does not
// carry: a file that has one stays read-only, saying so, and is untouched.
TEST(ProgramRefusal, AFileWithAValidationRuleStaysReadOnly) {
  KELVRA_SKIP_IF(JetcheckMissing());
  TempFolder work;
  const std::string file = work.File("legacy.mdb");
  fs::copy_file(GenuineSample("indexTestV2000.mdb"), file);
  ASSERT_EQ(RunJackcessProgram("JackcessSetProperty",
                               Quote(file) + " Table2 data ValidationRule " + Quote("<> 'x'")),
            "");
  const std::string before = ReadBytes(file);
  work.Write("change.sql", "INSERT INTO Table2 VALUES (9, \"x\");\n");
  const ProgramOutcome run = RunKelvra(work, {"change.sql", "legacy.mdb"});
  EXPECT_NE(run.output.find("*** Line 1: 'legacy.mdb' holds what Kelvra cannot write back: "
                            "'Table2.data' (a validation rule); Kelvra reads the file but does "
                            "not change it."),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(ReadBytes(file) == before) << "a refused file was written";
}

}  // namespace
}  // namespace kelvra_test
