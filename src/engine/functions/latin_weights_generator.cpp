// Writes the Latin table of the General sort order, as LatinWeights reads it
// from ICU's root collation, to standard output as C++ source: the build
// compiles it into the program (latin_weights_builtin.cpp), which then need
// not read it from ICU at run time. The collation's version goes with it, so
// that a program running with other collation data reads its own.
//
// Usage: latin_weights_generator > latin_weights_data.inc
#include <unicode/ucol.h>

#include <cstdio>

#include "engine/functions/latin_weights.h"

namespace {

void PrintWeights(
    const std::array<std::uint16_t, engine::functions::LatinWeights::kMaxWeights>& w) {
  std::printf("{{%u, %u, %u, %u}}", w[0], w[1], w[2], w[3]);
}

}  // namespace

int main() {
  using engine::functions::LatinWeights;
  UErrorCode error = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &error);
  if (U_FAILURE(error) || collator == nullptr) {
    std::fprintf(stderr, "latin_weights_generator: the root collation cannot be opened: %s\n",
                 u_errorName(error));
    return 1;
  }
  ucol_setStrength(collator, UCOL_SECONDARY);
  const LatinWeights table(collator);
  UVersionInfo version{};
  ucol_getVersion(collator, version);
  ucol_close(collator);
  std::printf("// Made by latin_weights_generator from ICU's root collation %u.%u.%u.%u.\n",
              version[0], version[1], version[2], version[3]);
  std::printf("constexpr std::array<std::uint8_t, 4> kBuiltInVersion = {%u, %u, %u, %u};\n",
              version[0], version[1], version[2], version[3]);
  std::printf("constexpr std::array<LatinWeights::Row, LatinWeights::kEnd> kBuiltInRows = {{\n");
  for (char32_t c = 0; c < LatinWeights::kEnd; ++c) {
    const LatinWeights::Row row = table.RowOf(c);
    std::printf("    {%s, %s, %u, %u, ", row.covered ? "true" : "false",
                row.continuing ? "true" : "false", row.primaryCount, row.secondaryCount);
    PrintWeights(row.primaries);
    std::printf(", ");
    PrintWeights(row.secondaries);
    std::printf("},  // U+%04X\n", static_cast<unsigned>(c));
  }
  std::printf("}};\n");
  return std::ferror(stdout) != 0 ? 1 : 0;
}
