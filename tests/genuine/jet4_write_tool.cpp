// Writes the large table (large_table.h) as a Jet 4 file, for the tests that
// run the writer as a process of its own (killed at random moments, or on a
// full disk). The rows are made as they are written, so a large table costs
// no memory of its own; the creation date is fixed, so two writes of one
// size give the same bytes.
//
// Usage: jet4_write_tool large RECORDS FILE | jet4_write_tool small FILE
// (small: 50 records). Exit status 0 when the file was written; 1 with the
// description otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/genuine/writer/jet4_writer.h"
#include "large_table.h"

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (!((kind == "large" && argc == 4) || (kind == "small" && argc == 3))) {
    std::fprintf(stderr, "usage: jet4_write_tool large RECORDS FILE | small FILE\n");
    return 2;
  }
  const long records = kind == "large" ? std::atol(argv[2]) : 50;
  const std::string file = argv[argc - 1];
  engine::genuine::Schema schema;
  schema.tables.push_back(kelvra_test::LargeTable(records));
  kelvra_test::LargeTableRows rows(records);
  engine::genuine::writer::WriteOptions options;
  options.now = 45000.5;
  const engine::Status written =
      engine::genuine::writer::WriteJet4File(schema, rows, file, options);
  if (!written.ok()) {
    std::printf("%s\n", written.description().c_str());
    return 1;
  }
  return 0;
}
