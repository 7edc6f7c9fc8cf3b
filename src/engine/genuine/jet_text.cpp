#include "engine/genuine/jet_text.h"

namespace engine::genuine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i`, advancing it; nullopt on a malformed sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (c & 0x3Fu);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool Compressible(std::u16string_view text) {
  if (text.size() <= 2) return false;
  for (char16_t c : text) {
    if (c < 0x01 || c > 0xFF) return false;
  }
  return true;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::optional<char32_t> cp = NextCodePoint(utf8, i);
    if (!cp) return std::nullopt;
    if (*cp < 0x10000) {
      out += static_cast<char16_t>(*cp);
    } else {
      const char32_t v = *cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                          (static_cast<char32_t>(utf16[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeUtf16(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

std::vector<std::uint8_t> EncodeJetText(std::u16string_view text, bool compress) {
  if (!compress || !Compressible(text)) return EncodeUtf16(text);
  std::vector<std::uint8_t> out;
  out.reserve(text.size() + 2);
  out.push_back(0xFF);
  out.push_back(0xFE);
  for (char16_t c : text) out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

void AppendName(std::string_view utf8, std::vector<std::uint8_t>& out) {
  const std::vector<std::uint8_t> encoded =
      EncodeUtf16(Utf8ToUtf16(utf8).value_or(std::u16string()));
  out.push_back(static_cast<std::uint8_t>(encoded.size() & 0xFF));
  out.push_back(static_cast<std::uint8_t>(encoded.size() >> 8));
  out.insert(out.end(), encoded.begin(), encoded.end());
}

std::u16string DecodeJetText(const std::uint8_t* data, std::size_t size) {
  std::u16string out;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    bool oneByte = true;
    std::size_t i = 2;
    while (i < size) {
      if (data[i] == 0) {
        oneByte = !oneByte;
        ++i;
      } else if (oneByte) {
        out += static_cast<char16_t>(data[i++]);
      } else if (i + 1 < size) {
        out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
        i += 2;
      } else {
        break;
      }
    }
    return out;
  }
  out.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2)
    out += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  return out;
}

}  // namespace engine::genuine
