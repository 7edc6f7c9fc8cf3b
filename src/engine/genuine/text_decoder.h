// TextDecoder: the text of a genuine file as UTF-8.
//
// Jet 4 and ACE keep text as UTF-16LE, or in the compressed form: the bytes
// 0xFF 0xFE, then runs that switch at each 0x00 byte between one byte a
// character (the low byte of a code unit whose high byte is 0) and two. Both
// are decoded here, so that surrogate pairs (characters outside the BMP, such
// as emoji) come out whole; a lone surrogate becomes U+FFFD. Jet 3 keeps text
// in a code page, converted through ICU: the one the file's header names, or
// the one the caller names for a file whose header is wrong. A code page of
// one byte a character is converted through a table of its 256 characters,
// made with ICU when the decoder is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/status.h"

struct UConverter;

namespace engine::genuine {

class TextDecoder {
 public:
  // UTF-16LE text, compressed or not.
  static std::unique_ptr<TextDecoder> ForUnicode();
  // Text in `codePage`, which is an ICU converter name ("GBK",
  // "windows-1252") or a Windows code page number ("1252", "936"). Fails
  // with a description naming it when ICU has no such converter.
  static Result<std::unique_ptr<TextDecoder>> ForCodePage(const std::string& codePage);

  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  std::string Decode(const std::uint8_t* bytes, std::size_t size) const;

 private:
  explicit TextDecoder(UConverter* converter) : converter_(converter) {}
  std::string Convert(const std::uint8_t* bytes, std::size_t size) const;

  UConverter* converter_;  // null for UTF-16LE
  // Each byte's character as UTF-8, for a code page of one byte a
  // character; empty for the others.
  std::vector<std::string> singleBytes_;
};

// UTF-16LE code units as UTF-8; an odd last byte is dropped.
std::string Utf16ToUtf8(const std::uint8_t* bytes, std::size_t size);

}  // namespace engine::genuine
