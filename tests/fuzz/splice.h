// The splice of the statement fuzz targets: an input is also tried inside a
// valid statement, so that the fuzzer reaches deep into every statement form
// from the first run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Byte 0 of the input picks one of `statements`, byte 1 where the rest of the
// input goes in, and the rest replaces as many bytes of the statement as it
// is long. An input of fewer than two bytes splices nothing: "".
inline std::string Spliced(const std::uint8_t* data, std::size_t size,
                           std::span<const std::string_view> statements) {
  if (size < 2) return "";
  const std::string_view base = statements[data[0] % statements.size()];
  const std::size_t at = data[1] % (base.size() + 1);
  const std::string_view piece(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string spliced(base.substr(0, at));
  spliced += piece;
  if (at + piece.size() < base.size()) spliced += base.substr(at + piece.size());
  return spliced;
}
