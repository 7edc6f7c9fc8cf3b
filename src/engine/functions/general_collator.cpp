#include "engine/functions/general_collator.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "engine/values/utf8_text.h"

namespace engine::functions {

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

}  // namespace

Result<std::unique_ptr<GeneralCollator>> GeneralCollator::Open() {
  UErrorCode error = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &error);
  if (U_FAILURE(error) || collator == nullptr) {
    if (collator != nullptr) ucol_close(collator);
    return Status::Internal(std::string("The text collation cannot be opened: ") +
                            u_errorName(error) + ".");
  }
  ucol_setStrength(collator, UCOL_SECONDARY);
  return std::unique_ptr<GeneralCollator>(new GeneralCollator(collator));
}

GeneralCollator::GeneralCollator(UCollator* collator) : collator_(collator) {}

GeneralCollator::~GeneralCollator() { ucol_close(collator_); }

// Ranks the 127 non-NUL ASCII characters by sorting them with ICU itself;
// characters that ICU finds equal share a rank, and characters equal to the
// empty text (ignorable) get rank 0 so that the comparison skips them.
void GeneralCollator::BuildAsciiRanks() const {
  std::array<std::uint8_t, 128> ranks{};
  std::vector<char> chars;
  for (int c = 1; c < 128; ++c) chars.push_back(static_cast<char>(c));
  auto icuLess = [this](char a, char b) {
    return CompareWithIcu(std::string_view(&a, 1), std::string_view(&b, 1)) < 0;
  };
  std::stable_sort(chars.begin(), chars.end(), icuLess);
  std::uint8_t rank = 0;
  char previous = 0;
  bool first = true;
  for (char c : chars) {
    std::string_view text(&c, 1);
    if (CompareWithIcu(text, std::string_view()) == 0) {
      ranks[static_cast<unsigned char>(c)] = 0;
      continue;
    }
    if (first || CompareWithIcu(std::string_view(&previous, 1), text) != 0) ++rank;
    first = false;
    previous = c;
    ranks[static_cast<unsigned char>(c)] = rank;
  }
  // NUL: ignorable like the other control characters.
  ranks[0] = 0;
  asciiRank_ = ranks;
  asciiRanksBuilt_ = true;
}

void GeneralCollator::BuildLatin() const { latin_ = LatinWeights::For(collator_); }

// Both texts are ASCII: compare the sequences of ranks, skipping ignorable
// characters, the shorter sequence first when one is a prefix of the other.
int GeneralCollator::CompareAscii(std::string_view a, std::string_view b) const {
  const std::array<std::uint8_t, 128>& asciiRank = AsciiRanks();
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    std::uint8_t ra = 0;
    while (i < a.size() && (ra = asciiRank[static_cast<unsigned char>(a[i++])]) == 0) {
    }
    std::uint8_t rb = 0;
    while (j < b.size() && (rb = asciiRank[static_cast<unsigned char>(b[j++])]) == 0) {
    }
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;  // both ended
  }
}

namespace {

bool ContinuationByteAt(std::string_view text, std::size_t i) {
  return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

// The length of the equal start of both texts, eight bytes at a time; the
// last eight bytes of the shorter length are read again in part rather than
// one by one (those before the first difference are equal anyway).
std::size_t EqualStart(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    auto differenceAt = [&](std::size_t at) -> std::size_t {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a.data() + at, 8);
      std::memcpy(&y, b.data() + at, 8);
      return x == y ? 8 : static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
    };
    if (shorter >= 8) {
      for (; i + 8 <= shorter; i += 8) {
        if (std::size_t at = differenceAt(i); at < 8) return i + at;
      }
      const std::size_t last = shorter - 8;
      return last + differenceAt(last);
    }
  }
  while (i < shorter && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

int GeneralCollator::Compare(std::string_view a, std::string_view b) const {
  // Equal bytes weigh the same: the comparison starts after them, at the
  // start of a character, unless the equal start could change the weights
  // of what follows: a contraction begun in it that goes on after it.
  // Neither a covered start nor one followed by a character that goes on
  // no contraction can.
  std::size_t common = EqualStart(a, b);
  while (common > 0 && (ContinuationByteAt(a, common) || ContinuationByteAt(b, common))) --common;
  const std::string_view start = a.substr(0, common);
  const std::string_view restA = a.substr(common);
  const std::string_view restB = b.substr(common);
  const bool asciiRests = IsAscii(restA) && IsAscii(restB);
  const bool asciiStart = IsAscii(start);
  if (asciiStart && asciiRests) return CompareAscii(restA, restB);
  const LatinWeights& latin = Latin();
  if (asciiStart || (latin.GoesOnNoContraction(restA) && latin.GoesOnNoContraction(restB)) ||
      latin.Covers(start)) {
    if (asciiRests) return CompareAscii(restA, restB);
    if (std::optional<int> answer = latin.Compare(restA, restB)) return *answer;
  }
  return CompareWithIcu(a, b);
}

int GeneralCollator::CompareWithIcu(std::string_view a, std::string_view b) const {
  UErrorCode error = U_ZERO_ERROR;
  UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                             b.data(), static_cast<int32_t>(b.size()), &error);
  if (U_FAILURE(error)) {
    // ICU fails only on arguments it cannot take (a length beyond int32);
    // fall back to the byte order so that the order stays total.
    int bytes = a.compare(b);
    return Sign(bytes);
  }
  return static_cast<int>(result);
}

}  // namespace engine::functions
