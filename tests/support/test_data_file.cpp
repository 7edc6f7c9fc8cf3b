// test_data_file NAME: where the test file NAME lies (FindTestFile in
// test_data.h), for the tests written as scripts, so that they find the
// shared test data by the same rule as every other test. Prints the file's
// absolute path and answers 0; when NAME is a file of the shared test data
// that is not there, prints the reason on a line that begins "skipped: " and
// answers 77, which CTest takes for a skipped test (SKIP_RETURN_CODE).
#include <iostream>

#include "support/test_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cout << "usage: test_data_file NAME\n";
    return 2;
  }
  const kelvra_test::TestFile file = kelvra_test::FindTestFile(argv[1]);
  if (!file.missing.empty()) {
    std::cout << "skipped: " << file.missing << '\n';
    return 77;
  }
  std::cout << file.path.string() << '\n';
  return 0;
}
