// GeneralCollator: Jet's General sort order for text, the ICU root collation
// at secondary strength (letter case does not matter, accents do: e < é < f).
//
// One collator belongs to one SQLite connection: it backs the JETGENERAL
// collation and the text comparisons of Min, Max and StrComp on that
// connection. Strings made only of ASCII characters are compared through a
// table of ICU's own ranks for those characters, and strings written in the
// Latin letters through a table of ICU's weights for them (LatinWeights),
// both taken the first time they are needed (the ASCII table from the
// collator, the Latin one as the build read it from ICU), so the common
// cases avoid ICU's UTF-8 iteration; the result is the same as ICU's.
// Other text goes to ICU. Ill-formed UTF-8 compares as if each bad byte
// were U+FFFD and never fails.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/functions/latin_weights.h"
#include "engine/status.h"

struct UCollator;

namespace engine::functions {

class GeneralCollator {
 public:
  // Opens the ICU root collator; fails when ICU has no root collation data.
  static Result<std::unique_ptr<GeneralCollator>> Open();
  ~GeneralCollator();
  GeneralCollator(const GeneralCollator&) = delete;
  GeneralCollator& operator=(const GeneralCollator&) = delete;

  // Negative, zero or positive as a sorts before, equal to or after b.
  int Compare(std::string_view a, std::string_view b) const;
  // The same comparison through ICU alone, without the ASCII table.
  int CompareWithIcu(std::string_view a, std::string_view b) const;
  // The place of one ASCII character (below 0x80) in the order: characters
  // that compare equal share a rank, and one that sorts before another has
  // a lower rank; 0 for a character the order ignores.
  std::uint8_t AsciiRank(char32_t c) const { return AsciiRanks()[c & 0x7f]; }

 private:
  explicit GeneralCollator(UCollator* collator);
  // Both tables are built on first use; the test of that stays inline, as
  // every comparison asks it.
  const std::array<std::uint8_t, 128>& AsciiRanks() const {
    if (!asciiRanksBuilt_) BuildAsciiRanks();
    return asciiRank_;
  }
  const LatinWeights& Latin() const {
    if (latin_ == nullptr) BuildLatin();
    return *latin_;
  }
  void BuildAsciiRanks() const;
  void BuildLatin() const;
  int CompareAscii(std::string_view a, std::string_view b) const;

  UCollator* collator_;
  // The rank of each ASCII character in the collation order; 0 for a
  // character that the collation ignores entirely (control characters).
  // Built on first use: a run that compares no text never pays for it.
  mutable std::array<std::uint8_t, 128> asciiRank_{};
  mutable bool asciiRanksBuilt_ = false;
  mutable std::unique_ptr<LatinWeights> latin_;
};

}  // namespace engine::functions
