// Jet 4 text, as Jet 4 and ACE files hold it: UTF-16LE, or the compressed
// form of columns with Unicode compression (0xFF 0xFE, then runs that switch
// at each 0x00 byte between one byte a character and two). The reader decodes
// text through here (text_decoder.h), the Jet 4 writer encodes it: a value is
// compressed when every character fits one byte and the value is longer than
// the two-byte marker, as Jet does; MEMO values only up to 1024 characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::genuine {

inline constexpr std::size_t kMaxCompressedCharacters = 1024;

// UTF-8 to UTF-16 code units; nullopt when the text is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The bytes of a text value as a row stores it.
std::vector<std::uint8_t> EncodeJetText(std::u16string_view text, bool compress);
// The uncompressed UTF-16LE bytes of a name or a key.
std::vector<std::uint8_t> EncodeUtf16(std::u16string_view text);
// A name as definitions and property blobs hold it: its length in bytes
// (2 bytes), then its UTF-16LE bytes, appended to `out`.
void AppendName(std::string_view utf8, std::vector<std::uint8_t>& out);
// The text that row bytes hold, in either form; an odd last byte of the
// uncompressed form, and a two-byte character cut short, are dropped.
std::u16string DecodeJetText(const std::uint8_t* data, std::size_t size);

}  // namespace engine::genuine
