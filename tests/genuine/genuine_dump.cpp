// genuine_dump FILE: prints what the genuine-file reader gives for FILE in the
// independent checker's dump form (dump_format.h). Exit status 0, or 1 with
// the reader's description on standard output when the file cannot be read.
#include <iostream>
#include <string>

#include "dump_format.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cout << "usage: genuine_dump FILE\n";
    return 2;
  }
  const std::string path = argv[1];
  auto reader =
      engine::genuine::GenuineReader::Open(path, engine::genuine::ReaderOptions::FromEnvironment());
  if (!reader.ok()) {
    std::cout << "ERROR\t" << reader.status().description() << '\n';
    return 1;
  }
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const engine::Status status = kelvra_test::WriteDump(*reader.value(), name, std::cout);
  if (!status.ok()) {
    std::cout << "ERROR\t" << status.description() << '\n';
    return 1;
  }
  return 0;
}
