// The Latin table built into the program, and the choice between it and the
// table read from ICU at run time.
#include <unicode/ucol.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/functions/latin_weights.h"

namespace engine::functions {

namespace {

#include "latin_weights_data.inc"

}  // namespace

bool LatinWeights::BuiltInFits(const UCollator* collator) {
  UVersionInfo version{};
  ucol_getVersion(collator, version);
  for (std::size_t i = 0; i < kBuiltInVersion.size(); ++i) {
    if (version[i] != kBuiltInVersion[i]) return false;
  }
  return true;
}

std::unique_ptr<LatinWeights> LatinWeights::For(const UCollator* collator) {
  if (BuiltInFits(collator)) return std::make_unique<LatinWeights>(kBuiltInRows);
  return std::make_unique<LatinWeights>(collator);
}

}  // namespace engine::functions
