#include "engine/functions/latin_weights.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <map>

namespace engine::functions {

namespace {

// A collation element as ICU keeps it: a 32-bit primary and a 16-bit
// secondary weight (the tertiary level plays no part here).
struct Element {
  std::uint32_t primary = 0;
  std::uint16_t secondary = 0;
};

// ICU hands out each element as one 32-bit order, or as two when a half
// does not fit: the second, marked in its lowest byte, carries the low 16
// bits of the primary and the low byte of the secondary.
constexpr std::int32_t kContinuationMarker = 0xC0;

bool IsContinuation(std::int32_t order) {
  return (order & kContinuationMarker) == kContinuationMarker;
}

std::uint32_t HighPrimary(std::int32_t order) {
  return static_cast<std::uint32_t>(order) & 0xFFFF0000u;
}

std::uint16_t SecondaryByte(std::int32_t order) {
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(order) >> 8) & 0xFFu);
}

// The collation elements of one character; nullopt when ICU cannot give them.
std::optional<std::vector<Element>> ElementsOf(const UCollator* collator, char32_t c) {
  const UChar text[1] = {static_cast<UChar>(c)};
  UErrorCode error = U_ZERO_ERROR;
  UCollationElements* iterator = ucol_openElements(collator, text, 1, &error);
  if (U_FAILURE(error)) return std::nullopt;
  std::vector<Element> elements;
  for (;;) {
    const std::int32_t order = ucol_next(iterator, &error);
    if (U_FAILURE(error) || order == UCOL_NULLORDER) break;
    if (IsContinuation(order) && !elements.empty()) {
      elements.back().primary |= static_cast<std::uint32_t>(order) >> 16;
      elements.back().secondary =
          static_cast<std::uint16_t>(elements.back().secondary | SecondaryByte(order));
      continue;
    }
    elements.push_back({HighPrimary(order), static_cast<std::uint16_t>(SecondaryByte(order) << 8)});
  }
  ucol_closeElements(iterator);
  if (U_FAILURE(error)) return std::nullopt;
  return elements;
}

// What the contractions and contexts of the collation mean for the table:
// the characters to leave out, so that no covered character takes part in
// a contraction with the covered characters around it (its weights would
// depend on them), and the covered characters that go on a contraction
// begun by another character.
struct Contractions {
  std::vector<bool> excluded = std::vector<bool>(LatinWeights::kEnd, false);
  std::vector<bool> continuing = std::vector<bool>(LatinWeights::kEnd, false);
};

Contractions ReadContractions(const UCollator* collator) {
  Contractions found;
  UErrorCode error = U_ZERO_ERROR;
  USet* contractions = uset_openEmpty();
  ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &error);
  const std::int32_t items = U_SUCCESS(error) ? uset_getItemCount(contractions) : 0;
  if (U_FAILURE(error)) found.excluded.assign(LatinWeights::kEnd, true);  // ICU compares all
  for (std::int32_t i = 0; i < items; ++i) {
    UChar32 start = 0;
    UChar32 end = 0;
    UChar text[64];
    UErrorCode itemError = U_ZERO_ERROR;
    const std::int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &itemError);
    if (U_FAILURE(itemError)) {
      found.excluded.assign(LatinWeights::kEnd, true);
      break;
    }
    if (length == 0) {
      for (UChar32 c = start; c <= end && c < static_cast<UChar32>(LatinWeights::kEnd); ++c) {
        found.excluded[static_cast<std::size_t>(c)] = true;
      }
      continue;
    }
    // The characters after the first of a contraction that begins with a
    // covered character are left out: so a contraction that goes on past a
    // covered character always goes on with a character left out (l and L
    // stay, the middle dot of l· goes).
    for (std::int32_t k = 1; k < length; ++k) {
      if (text[k] >= LatinWeights::kEnd) continue;
      found.continuing[text[k]] = true;
      if (text[0] < LatinWeights::kEnd) found.excluded[text[k]] = true;
    }
  }
  uset_close(contractions);
  return found;
}

// Dense ranks 1, 2, ... of the distinct values, in their order.
template <typename Weight>
std::map<Weight, std::uint16_t> Ranks(std::vector<Weight> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::map<Weight, std::uint16_t> ranks;
  for (std::size_t i = 0; i < values.size(); ++i) {
    ranks[values[i]] = static_cast<std::uint16_t>(i + 1);
  }
  return ranks;
}

// The code point of the character at text[i], and its length in bytes;
// length 0 for a character that is not below LatinWeights::kEnd or is not
// well-formed. Covered characters take one or two bytes.
struct Decoded {
  char32_t c;
  std::size_t length;
};

inline Decoded DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC2 || lead > 0xDF || i + 1 >= text.size()) return {0, 0};
  const auto next = static_cast<unsigned char>(text[i + 1]);
  if ((next & 0xC0) != 0x80) return {0, 0};
  const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
  if (c >= LatinWeights::kEnd) return {0, 0};
  return {c, 2};
}

}  // namespace

LatinWeights::LatinWeights(const UCollator* collator) : entries_(kEnd) {
  const Contractions contractions = ReadContractions(collator);
  const std::vector<bool>& excluded = contractions.excluded;
  std::vector<std::vector<Element>> elements(kEnd);
  std::vector<std::uint32_t> primaries;
  std::vector<std::uint16_t> secondaries;
  for (char32_t c = 0; c < kEnd; ++c) {
    if (excluded[c]) continue;
    std::optional<std::vector<Element>> found = ElementsOf(collator, c);
    if (!found) continue;
    std::size_t primaryCount = 0;
    std::size_t secondaryCount = 0;
    for (const Element& element : *found) {
      primaryCount += element.primary != 0;
      secondaryCount += element.secondary != 0;
      primaries.push_back(element.primary);
      secondaries.push_back(element.secondary);
    }
    if (primaryCount > kMaxWeights || secondaryCount > kMaxWeights) continue;
    elements[c] = std::move(*found);
    covered_[c] = true;
    continuing_[c] = contractions.continuing[c];
  }
  const auto primaryRanks = Ranks(std::move(primaries));
  const auto secondaryRanks = Ranks(std::move(secondaries));
  for (char32_t c = 0; c < kEnd; ++c) {
    Entry& entry = entries_[c];
    for (const Element& element : elements[c]) {
      if (element.primary != 0)
        entry.primaries[entry.primaryCount++] = primaryRanks.at(element.primary);
      if (element.secondary != 0) {
        entry.secondaries[entry.secondaryCount++] = secondaryRanks.at(element.secondary);
      }
    }
  }
}

LatinWeights::LatinWeights(const std::array<Row, kEnd>& rows) : entries_(kEnd) {
  for (char32_t c = 0; c < kEnd; ++c) {
    const Row& row = rows[c];
    covered_[c] = row.covered;
    continuing_[c] = row.continuing;
    entries_[c] = {row.primaryCount, row.secondaryCount, row.primaries, row.secondaries};
  }
}

LatinWeights::Row LatinWeights::RowOf(char32_t c) const {
  const Entry& entry = entries_[c];
  return {covered_[c],          continuing_[c],  entry.primaryCount,
          entry.secondaryCount, entry.primaries, entry.secondaries};
}

bool LatinWeights::Covers(std::string_view text) const {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (!covered_[lead]) return false;
      ++i;
      continue;
    }
    const Decoded decoded = DecodeAt(text, i);
    if (decoded.length == 0 || !covered_[decoded.c]) return false;
    i += decoded.length;
  }
  return true;
}

// The weights of one level of a text, one after the other.
class LatinWeights::Cursor {
 public:
  static constexpr std::uint16_t kUncovered = 0xFFFF;  // above every rank

  Cursor(const LatinWeights& table, std::string_view text, bool secondary)
      : table_(table), text_(text), secondary_(secondary) {}

  // The next weight of the level; 0 at the end of the text, kUncovered at
  // a character that the table does not cover.
  std::uint16_t Next() {
    while (pending_ == count_) {
      if (position_ >= text_.size()) return 0;
      const Decoded decoded = DecodeAt(text_, position_);
      if (decoded.length == 0 || !table_.covered_[decoded.c]) return kUncovered;
      position_ += decoded.length;
      const Entry& entry = table_.entries_[decoded.c];
      weights_ = secondary_ ? entry.secondaries.data() : entry.primaries.data();
      count_ = secondary_ ? entry.secondaryCount : entry.primaryCount;
      pending_ = 0;
    }
    return weights_[pending_++];
  }

  // The text after the characters read so far.
  std::string_view Rest() const { return text_.substr(position_); }

 private:
  const LatinWeights& table_;
  std::string_view text_;
  bool secondary_;
  std::size_t position_ = 0;
  const std::uint16_t* weights_ = nullptr;
  std::size_t count_ = 0;
  std::size_t pending_ = 0;
};

bool LatinWeights::OtherGoesOnNoContraction(std::string_view text) const {
  const Decoded decoded = DecodeAt(text, 0);
  return decoded.length != 0 && covered_[decoded.c] && !continuing_[decoded.c];
}

bool LatinWeights::CoveredAtStart(std::string_view text) const {
  if (text.empty()) return true;
  const Decoded decoded = DecodeAt(text, 0);
  return decoded.length != 0 && covered_[decoded.c];
}

// The first level decides most comparisons at the first letters that
// differ. The answer holds when the character after each of those is
// covered too: only a contraction could let a later character change the
// weights read so far, and every contraction that goes on past a covered
// character goes on with one that is not covered.
std::optional<int> LatinWeights::Compare(std::string_view a, std::string_view b) const {
  Cursor left(*this, a, false);
  Cursor right(*this, b, false);
  for (;;) {
    const std::uint16_t x = left.Next();
    const std::uint16_t y = right.Next();
    if (x == Cursor::kUncovered || y == Cursor::kUncovered) return std::nullopt;
    if (x != y) {
      if (!CoveredAtStart(left.Rest()) || !CoveredAtStart(right.Rest())) return std::nullopt;
      return x < y ? -1 : 1;
    }
    if (x == 0) break;
  }
  // Both texts read to the end, every character covered: the accents decide.
  Cursor leftAccents(*this, a, true);
  Cursor rightAccents(*this, b, true);
  for (;;) {
    const std::uint16_t x = leftAccents.Next();
    const std::uint16_t y = rightAccents.Next();
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

}  // namespace engine::functions
