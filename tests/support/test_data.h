// Where the tests find their data. The copies under tests/fixtures are part
// of every checkout. The shared test data lies beside the source tree, in
// ../shared, which a clone may lack: a test that needs a file found only
// there skips itself, saying so (MissingSharedFile, KELVRA_SKIP_IF). Every
// test finds that folder here, so that one rule holds for all of them.
#pragma once

#include <filesystem>
#include <string>

namespace kelvra_test {

// The source tree.
std::filesystem::path SourceTree();
// tests/fixtures/genuine: the genuine Jet and ACE samples that every
// checkout has; GenuineSample names one of them.
std::filesystem::path GenuineSamples();
std::filesystem::path GenuineSample(const std::string& name);
// The folder of the shared test data: $KELVRA_SHARED_DIR when set (the test
// command sets it to a missing folder to check that the tests stand without
// it), else ../shared beside the source tree.
std::filesystem::path SharedFolder();
// The reason to skip a test that needs `file` when it is not there, naming
// the shared folder; "" when `file` is there. A test that skips prints its
// reason on a line of its own that begins "skipped: ", which the test
// command lists after each run of the tests.
std::string MissingSharedFile(const std::filesystem::path& file);
// A genuine sample that only the shared test data holds (testdata/genuine).
std::filesystem::path SharedGenuineSample(const std::string& name);

// A test file as the golden cases and the test scripts name it: a path
// relative to the source tree, where "../shared/..." stands for a file of the
// shared folder (SharedFolder). `missing` is MissingSharedFile's reason when
// that file is not there, else "".
struct TestFile {
  std::filesystem::path path;
  std::string missing;
};
TestFile FindTestFile(const std::string& name);

}  // namespace kelvra_test

// Skips the running GoogleTest test when `reason` is not empty, printing it
// on a line of its own that begins "skipped: ".
#define KELVRA_SKIP_IF(reason)                                      \
  if (const std::string skipReason = (reason); !skipReason.empty()) \
  GTEST_SKIP() << "skipped: " << skipReason
