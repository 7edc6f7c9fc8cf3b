// jet4_write FILE RECORDS: writes the benchmark's table of RECORDS records
// (the large table of the writer's tests, large_table.h) as a Jet 4 file
// through the Jet 4 writer, each record made as it is written, for
// jet4_write_comparison. Exit status 0, or 1 with the writer's description.
#include <cstdlib>
#include <iostream>

#include "engine/genuine/writer/jet4_writer.h"
#include "large_table.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cout << "usage: jet4_write FILE RECORDS\n";
    return 2;
  }
  const long records = std::atol(argv[2]);
  engine::genuine::Schema schema;
  schema.tables.push_back(kelvra_test::LargeTable(records));
  kelvra_test::LargeTableRows rows(records);
  const engine::Status written = engine::genuine::writer::WriteJet4File(schema, rows, argv[1]);
  if (!written.ok()) {
    std::cout << written.description() << '\n';
    return 1;
  }
  return 0;
}
