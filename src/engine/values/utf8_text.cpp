/*
 * Validates, counts, cuts, case-maps and decodes UTF-8 text, using ICU for what lies outside
 * ASCII. Validation, counting and decoding share one walk over the code points, in which an
 * ill-formed stretch shows up as a negative value that each caller treats in its own way. Upper
 * and lower case take a quick byte-wise path for ASCII and otherwise go through UTF-16 and back,
 * where ill-formed input turns into U+FFFD. No state is kept between calls.
 */
#include "engine/values/utf8_text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace engine {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

const std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// ICU takes signed 32-bit lengths, so a text must be shorter than 2 GiB.
std::int32_t Size(std::string_view text) { return static_cast<std::int32_t>(text.size()); }

// Calls visit(codePoint, bytes) for each code point of the text, with a
// negative code point for each ill-formed stretch.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  const std::uint8_t* bytes = Bytes(text);
  const std::int32_t size = Size(text);
  std::int32_t i = 0;
  while (i < size) {
    const std::int32_t start = i;
    UChar32 c = 0;
    // Moves i on by at least one byte even over ill-formed input, so the loop ends.
    U8_NEXT(bytes, i, size, c);
    visit(c, i - start);
  }
}

std::u16string Utf16(std::string_view text) {
  std::u16string result;
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  // With no buffer this call only measures. It leaves a buffer overflow error behind, and ICU does
  // nothing when handed a failed code, hence the reset before the second call.
  u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), Size(text), kReplacement, nullptr, &error);
  result.resize(static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(result.data(), length, nullptr, text.data(), Size(text), kReplacement,
                       nullptr, &error);
  return result;
}

std::string Utf8From16(const std::u16string& text) {
  std::string result;
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  const auto size = static_cast<int32_t>(text.size());
  u_strToUTF8WithSub(nullptr, 0, &length, text.data(), size, kReplacement, nullptr, &error);
  result.resize(static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  u_strToUTF8WithSub(result.data(), length, nullptr, text.data(), size, kReplacement, nullptr,
                     &error);
  return result;
}

using CaseFunction = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::string MapCase(std::string_view text, CaseFunction map) {
  std::u16string source = Utf16(text);
  const auto size = static_cast<int32_t>(source.size());
  UErrorCode error = U_ZERO_ERROR;
  // The mapped text can differ in length from its source (upper case turns "ß" into "SS"), so it
  // is measured first. The empty locale name means the root locale, which keeps the result
  // independent of the process locale.
  int32_t length = map(nullptr, 0, source.data(), size, "", &error);
  std::u16string mapped(static_cast<std::size_t>(length), u'\0');
  error = U_ZERO_ERROR;
  map(mapped.data(), length, source.data(), size, "", &error);
  return Utf8From16(mapped);
}

// The ASCII letters of the text moved by `shift` from the range first..last.
std::string MapAscii(std::string_view text, char first, char last, int shift) {
  std::string result(text);
  for (char& c : result) {
    if (c >= first && c <= last) c = static_cast<char>(c + shift);
  }
  return result;
}

template <typename Transform>
std::u32string Decode(std::string_view text, Transform transform) {
  std::u32string result;
  // No text has more code points than bytes, so this is enough room.
  result.reserve(text.size());
  ForEachCodePoint(text, [&](UChar32 c, std::int32_t) {
    result.push_back(static_cast<char32_t>(transform(c < 0 ? kReplacement : c)));
  });
  return result;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  bool valid = true;
  ForEachCodePoint(text, [&](UChar32 c, std::int32_t) { valid = valid && c >= 0; });
  return valid;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  ForEachCodePoint(text, [&](UChar32 c, std::int32_t bytes) {
    // An ill-formed stretch counts once per byte, whereas Decode makes one U+FFFD of it: "a"
    // followed by the bytes E2 82 counts 3 here but decodes to 2 code points.
    count += c >= 0 ? 1 : static_cast<std::size_t>(bytes);
  });
  return count;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  auto cut = static_cast<std::int32_t>(maxBytes);
  // Steps back to the lead byte if the cut falls inside a character: "aé" (61 C3 A9) cut at 2
  // lands on A9, moves to 1 and gives "a". Reading the byte at the cut is in bounds because the
  // text is longer than maxBytes.
  U8_SET_CP_START(Bytes(text), 0, cut);
  return text.substr(0, static_cast<std::size_t>(cut));
}

std::string UpperCase(std::string_view text) {
  if (IsAscii(text)) return MapAscii(text, 'a', 'z', 'A' - 'a');
  return MapCase(text, u_strToUpper);
}

std::string LowerCase(std::string_view text) {
  if (IsAscii(text)) return MapAscii(text, 'A', 'Z', 'a' - 'A');
  return MapCase(text, u_strToLower);
}

namespace {

// The separators are single ASCII bytes, which never occur inside a multi-byte character, so
// ProperCase can look for them byte by byte. Punctuation does not separate: "o'neil" becomes
// "O'neil".
bool SeparatesWords(char c) { return c == '\0' || (c >= '\t' && c <= '\r') || c == ' '; }

}  // namespace

std::string ProperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (SeparatesWords(text[i])) {
      result += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !SeparatesWords(text[end])) ++end;
    std::string_view word = text.substr(i, end - i);
    // The first character, well-formed or not, then the rest.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(word.data());
    std::int32_t next = 0;
    UChar32 first = 0;
    U8_NEXT_OR_FFFD(bytes, next, Size(word), first);
    // u_totitle maps one code point to one, so a leading "ß" stays as it is.
    result += Utf8(std::u32string(1, static_cast<char32_t>(u_totitle(first))));
    result += LowerCase(word.substr(static_cast<std::size_t>(next)));
    i = end;
  }
  return result;
}

// Full folding, which may lengthen the text: "ß" becomes "ss".
std::string FoldCase(std::string_view text) {
  if (IsAscii(text)) return MapAscii(text, 'A', 'Z', 'a' - 'A');
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), Size(text)));
  unicode.foldCase();
  std::string folded;
  unicode.toUTF8String(folded);
  return folded;
}

// Simple folding, one code point for one, so that positions match those of CodePoints; "ß"
// therefore stays "ß", unlike in FoldCase.
std::u32string FoldedCodePoints(std::string_view text) {
  return Decode(text, [](UChar32 c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
  });
}

std::u32string CodePoints(std::string_view text) {
  return Decode(text, [](UChar32 c) { return c; });
}

std::string Utf8(std::u32string_view codePoints) {
  std::string result;
  result.reserve(codePoints.size());
  for (char32_t code : codePoints) {
    auto c = static_cast<std::uint32_t>(code);
    // U8_APPEND_UNSAFE checks nothing, so values that have no UTF-8 form are replaced beforehand.
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = kReplacement;
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, c);
    result.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
  }
  return result;
}

}  // namespace engine
