#include "support/test_data.h"

#include <cstdlib>

namespace kelvra_test {

namespace fs = std::filesystem;

fs::path SourceTree() { return KELVRA_SOURCE_DIR; }

fs::path GenuineSamples() { return SourceTree() / "tests/fixtures/genuine"; }

fs::path GenuineSample(const std::string& name) { return GenuineSamples() / name; }

fs::path SharedFolder() {
  const char* chosen = std::getenv("KELVRA_SHARED_DIR");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return SourceTree().parent_path() / "shared";
}

std::string MissingSharedFile(const fs::path& file) {
  if (fs::exists(file)) return "";
  const fs::path folder = SharedFolder();
  if (!fs::exists(folder)) {
    return "needs " + file.string() + ", and the shared test data folder " + folder.string() +
           " is not there";
  }
  return "needs " + file.string() + ", which the shared test data folder " + folder.string() +
         " does not hold";
}

fs::path SharedGenuineSample(const std::string& name) {
  return SharedFolder() / "testdata/genuine" / name;
}

TestFile FindTestFile(const std::string& name) {
  const std::string shared = "../shared/";
  if (name.compare(0, shared.size(), shared) != 0) return {SourceTree() / name, ""};
  const fs::path file = SharedFolder() / name.substr(shared.size());
  return {file, MissingSharedFile(file)};
}

}  // namespace kelvra_test
