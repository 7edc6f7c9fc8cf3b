// The Jet 4 samples of the genuine test data that the writer's round trips
// run over: those copied into tests/fixtures/genuine (Apache-2.0) and one
// read only from ../shared (terms unknown). Test-only.
#pragma once

#include <filesystem>
#include <ostream>

#include "support/test_data.h"

namespace kelvra_test {

struct Jet4Sample {
  const char* file;
  bool inFixtures;  // else only in ../shared/testdata/genuine (terms unknown: not copied)
};

inline constexpr Jet4Sample kJet4Samples[] = {
    {"adox_jet4.mdb", true},
    {"empty.mdb", true},
    {"indexTestV2000.mdb", true},
    {"queryTestV2000.mdb", true},
    {"fixedNumericTestV2000.mdb", true},
    {"overflowTestV2000.mdb", true},
    {"delColTestV2000.mdb", true},
    {"testIndexPropertiesV2000.mdb", true},
    {"compIndexTestV2000.mdb", true},
    {"testUnicodeCompV2003.mdb", true},
    {"test2V2003.mdb", true},
    {"password.mdb", true},
    {"pivot.mdb", true},
    {"reservedWordLeave.mdb", true},
    {"weirdObjectNames.mdb", true},
    {"DateTestDatabase.mdb", false},
};

// Where the sample is; check MissingSharedFile before reading it.
inline std::filesystem::path PathOf(const Jet4Sample& sample) {
  return sample.inFixtures ? GenuineSample(sample.file) : SharedGenuineSample(sample.file);
}

inline void PrintTo(const Jet4Sample& sample, std::ostream* out) { *out << sample.file; }

}  // namespace kelvra_test
