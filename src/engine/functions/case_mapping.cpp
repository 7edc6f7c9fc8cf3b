/*
 * Converts UTF-8 text to upper or lower case, and to and from sequences of code points, plain or
 * case-folded. Case conversion handles ASCII in place and sends other text through UTF-16, where
 * ICU maps the whole string. The code point functions share one decoding loop and skip UTF-16.
 * Malformed input becomes U+FFFD on these paths instead of raising an error.
 */
#include "engine/functions/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace engine::functions {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

bool IsAscii(std::string_view text) {
  // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
  // count them as ASCII. Empty text passes, so it never reaches ICU's case mapping.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

std::u16string Utf16(std::string_view text) {
  std::u16string result;
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  const auto size = static_cast<int32_t>(text.size());
  u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), size, kReplacement, nullptr, &error);
  result.resize(static_cast<std::size_t>(length));
  // The sizing call leaves a buffer overflow error behind, and ICU functions return at once when
  // handed a failure code, so it must be cleared before the real call.
  error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(result.data(), length, nullptr, text.data(), size, kReplacement, nullptr,
                       &error);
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
  // The mapped length is measured because it can differ from the source's: "straße" has 6 units,
  // its upper case "STRASSE" 7.
  int32_t length = map(nullptr, 0, source.data(), size, "", &error);
  std::u16string mapped(static_cast<std::size_t>(length), u'\0');
  error = U_ZERO_ERROR;
  map(mapped.data(), length, source.data(), size, "", &error);
  return Utf8From16(mapped);
}

template <typename Transform>
std::u32string Decode(std::string_view text, Transform transform) {
  std::u32string result;
  result.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < size) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, size, c);
    // U8_NEXT gives a negative value for an ill-formed sequence, having already moved past it, so
    // the loop still advances.
    if (c < 0) c = kReplacement;
    result.push_back(static_cast<char32_t>(transform(c)));
  }
  return result;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  if (IsAscii(text)) {
    std::string result(text);
    for (char& c : result) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
  }
  return MapCase(text, u_strToUpper);
}

std::string LowerCase(std::string_view text) {
  if (IsAscii(text)) {
    std::string result(text);
    for (char& c : result) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
  }
  return MapCase(text, u_strToLower);
}

std::u32string FoldedCodePoints(std::string_view text) {
  return Decode(text, [](UChar32 c) {
    if (c < 128) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    // Simple folding maps one code point to one, so positions here match those in CodePoints for
    // the same text; "ß" stays "ß" and does not become "ss".
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
  });
}

std::u32string CodePoints(std::string_view text) {
  return Decode(text, [](UChar32 c) { return c; });
}

std::string Utf8(std::u32string_view codePoints) {
  std::string result;
  result.reserve(codePoints.size());
  auto put = [&result](std::uint32_t byte) { result.push_back(static_cast<char>(byte)); };
  for (char32_t c : codePoints) {
    auto u = static_cast<std::uint32_t>(c);
    // Surrogates and values beyond Unicode's range have no valid UTF-8 form.
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = kReplacement;
    if (u < 0x80) {
      put(u);
    } else if (u < 0x800) {
      put(0xC0 | (u >> 6));
      put(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      // U+20AC, for example, gives E2 82 AC.
      put(0xE0 | (u >> 12));
      put(0x80 | ((u >> 6) & 0x3F));
      put(0x80 | (u & 0x3F));
    } else {
      put(0xF0 | (u >> 18));
      put(0x80 | ((u >> 12) & 0x3F));
      put(0x80 | ((u >> 6) & 0x3F));
      put(0x80 | (u & 0x3F));
    }
  }
  return result;
}

}  // namespace engine::functions
