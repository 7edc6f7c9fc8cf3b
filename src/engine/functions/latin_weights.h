// LatinWeights: the weights that ICU's root collation gives the characters
// of Latin-1, Latin Extended-A and Latin Extended-B (U+0000 to U+024F),
// taken from the collator itself, so that texts written in them compare at
// secondary strength (case ignored, accents not) without ICU's iteration.
// The build reads the table from ICU and compiles it into the program
// (latin_weights_generator); For() takes that copy when the collator's data
// is the version it was read from.
//
// A comparison at secondary strength compares the sequences of primary
// weights of both texts first (the letters), then, when those are equal,
// the sequences of secondary weights (the accents); each character
// contributes its own weights, one or more (ß is s s, æ is a e with a
// secondary mark). A character whose weights ICU gives in a way this table
// cannot follow (a contraction with a neighbour, more weights than an entry
// holds) is left out, and a text that holds one is compared by ICU.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct UCollator;

namespace engine::functions {

class LatinWeights {
 public:
  // One past the last code point that the table covers.
  static constexpr char32_t kEnd = 0x250;
  static constexpr std::size_t kMaxWeights = 4;

  // One code point's part of the table, as the build writes it into the
  // program (latin_weights_generator).
  struct Row {
    bool covered = false;
    bool continuing = false;  // covered, and goes on some contraction
    std::uint8_t primaryCount = 0;
    std::uint8_t secondaryCount = 0;
    // Dense ranks of ICU's weights, in ICU's order; 0 is never a rank.
    std::array<std::uint16_t, kMaxWeights> primaries{};
    std::array<std::uint16_t, kMaxWeights> secondaries{};
    bool operator==(const Row&) const = default;
  };

  // The table for `collator` (the root collation): the one built into the
  // program when the collator's data is the version that it was made from,
  // else read from the collator. Reading it takes some 70 million
  // instructions, most of them ICU listing its contractions.
  static std::unique_ptr<LatinWeights> For(const UCollator* collator);
  // Whether For(collator) takes the table built into the program.
  static bool BuiltInFits(const UCollator* collator);

  // Reads the collation elements of every covered character from
  // `collator` (the root collation); `collator` need not outlive the table.
  explicit LatinWeights(const UCollator* collator);
  explicit LatinWeights(const std::array<Row, kEnd>& rows);

  Row RowOf(char32_t c) const;
  bool operator==(const LatinWeights&) const = default;

  // Negative, zero or positive as `a` sorts before, equal to or after `b`;
  // nullopt when the answer depends on a character that is not covered, or
  // on UTF-8 that is not well-formed. The texts may be what follows an
  // equal start that cannot change their weights (see GoesOnNoContraction).
  std::optional<int> Compare(std::string_view a, std::string_view b) const;

  // True when every character of `text` is covered.
  bool Covers(std::string_view text) const;
  // True when `text` is empty or begins with a covered character that
  // never goes on a contraction begun by another: then no text before it
  // can change its weights. Inline for an ASCII start, the common case of
  // every comparison.
  bool GoesOnNoContraction(std::string_view text) const {
    if (text.empty()) return true;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return covered_[lead] && !continuing_[lead];
    return OtherGoesOnNoContraction(text);
  }

 private:
  struct Entry {
    std::uint8_t primaryCount = 0;
    std::uint8_t secondaryCount = 0;
    std::array<std::uint16_t, kMaxWeights> primaries{};
    std::array<std::uint16_t, kMaxWeights> secondaries{};
    bool operator==(const Entry&) const = default;
  };
  class Cursor;
  // True when `text` is empty or begins with a covered character.
  bool CoveredAtStart(std::string_view text) const;
  // GoesOnNoContraction for a text that begins with a byte from 0x80 up.
  bool OtherGoesOnNoContraction(std::string_view text) const;

  std::vector<Entry> entries_;  // by code point
  std::array<bool, kEnd> covered_{};
  std::array<bool, kEnd> continuing_{};  // covered, and goes on some contraction
};

}  // namespace engine::functions
