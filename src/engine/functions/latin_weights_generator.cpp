// Writes the Latin table of the General sort order, as LatinWeights reads it
// from ICU's root collation, into a file as C++ source: the build
// compiles it into the program (latin_weights_builtin.cpp), which then need
// not read it from ICU at run time. The collation's version goes with it, so
// that a program running with other collation data reads its own.
//
// Usage: latin_weights_generator OUTPUT
// OUTPUT is written whole or, on a failure, not at all.
#include <unicode/ucol.h>

#include <cstdio>
#include <string>

#include "engine/functions/latin_weights.h"

namespace {

using engine::functions::LatinWeights;

std::string Number(unsigned value) { return std::to_string(value); }

std::string Weights(const std::array<std::uint16_t, LatinWeights::kMaxWeights>& w) {
  return "{{" + Number(w[0]) + ", " + Number(w[1]) + ", " + Number(w[2]) + ", " + Number(w[3]) +
         "}}";
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string TableSource(const LatinWeights& table, const UVersionInfo version) {
  const std::string versionList = Number(version[0]) + ", " + Number(version[1]) + ", " +
                                  Number(version[2]) + ", " + Number(version[3]);
  std::string text = "// Made by latin_weights_generator from ICU's root collation (version " +
                     versionList + ").\n";
  text += "constexpr std::array<std::uint8_t, 4> kBuiltInVersion = {" + versionList + "};\n";
  text += "constexpr std::array<LatinWeights::Row, LatinWeights::kEnd> kBuiltInRows = {{\n";
  for (char32_t c = 0; c < LatinWeights::kEnd; ++c) {
    const LatinWeights::Row row = table.RowOf(c);
    text += std::string("    {") + (row.covered ? "true" : "false") + ", " +
            (row.continuing ? "true" : "false") + ", " + Number(row.primaryCount) + ", " +
            Number(row.secondaryCount) + ", " + Weights(row.primaries) + ", " +
            Weights(row.secondaries) + "},  // " + CodePoint(c) + "\n";
  }
  text += "}};\n";
  return text;
}

bool WriteWhole(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) == 0 && written) return true;
  std::remove(path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: latin_weights_generator OUTPUT\n");
    return 2;
  }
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
  if (!WriteWhole(argv[1], TableSource(table, version))) {
    std::fprintf(stderr, "latin_weights_generator: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
