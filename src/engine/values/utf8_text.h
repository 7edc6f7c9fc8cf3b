// UTF-8 text: counting, cutting and checking it, and its letter case through
// ICU's root locale rules. Every part of the engine (and the listing) that
// looks at the characters of a UTF-8 text rather than its bytes uses this
// unit.
//
// Ill-formed UTF-8 never fails here: where characters are decoded, each
// ill-formed stretch becomes U+FFFD; where they are counted, each byte of it
// counts as one character (so a Latin-1 text counts one per byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// True when every byte is below 0x80. Inline: the text collation asks it of
// short texts millions of times in one ORDER BY.
inline bool IsAscii(std::string_view text) {
  const char* bytes = text.data();
  const std::size_t size = text.size();
  if (size >= 8) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      std::memcpy(&word, bytes + i, 8);
      if ((word & kHighBits) != 0) return false;
    }
    std::memcpy(&word, bytes + size - 8, 8);  // the last eight, read again in part
    return (word & kHighBits) == 0;
  }
  if (size >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, bytes, 4);
    std::memcpy(&last, bytes + size - 4, 4);
    return ((first | last) & 0x80808080u) == 0;
  }
  unsigned seen = 0;
  for (std::size_t i = 0; i < size; ++i) seen |= static_cast<unsigned char>(bytes[i]);
  return seen < 0x80;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view text);

// The number of characters: the code points of the well-formed sequences,
// and one per byte of everything else.
std::size_t CharacterCount(std::string_view text);

// The longest beginning of the text of at most `maxBytes` bytes that cuts
// no well-formed sequence in two.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

// UCase and LCase: full case mapping (ß becomes SS).
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// StrConv's proper case: the first letter of every word in title case, the
// rest of the word in lower case. Words are separated as VBA separates them,
// by NUL, tab, line feed, vertical tab, form feed, carriage return and space
// alone ("o'neil" gives "O'neil", "jean-luc" "Jean-luc").
std::string ProperCase(std::string_view text);
// Full case folding, by which Jet names compare without regard to case (é
// and É are one name); plain ASCII texts are folded without ICU.
std::string FoldCase(std::string_view text);

// The text's code points, each case-folded (simple folding: one code point
// for one, so that counts of characters stay as they are), as LIKE, InStr
// and Replace compare them.
std::u32string FoldedCodePoints(std::string_view text);
// The text's code points as they are.
std::u32string CodePoints(std::string_view text);
// UTF-8 for code points; a code point that is none (a surrogate, beyond
// U+10FFFF) becomes U+FFFD.
std::string Utf8(std::u32string_view codePoints);

}  // namespace engine
