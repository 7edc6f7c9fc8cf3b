// ByteBuffer: a growing byte string with the little- and big-endian writers
// that the page and row encoders share. The numbers read from and written
// over a page come from byte_view.h, which it includes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/genuine/byte_view.h"

namespace engine::genuine::writer {

using Bytes = std::vector<std::uint8_t>;

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::size_t reserve) { bytes_.reserve(reserve); }

  void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
  void U16(std::uint32_t v) { AppendLittleEndian(bytes_, v, 2); }
  void U24(std::uint32_t v) { AppendLittleEndian(bytes_, v, 3); }
  void U32(std::uint32_t v) { AppendLittleEndian(bytes_, v, 4); }
  void U64(std::uint64_t v) { AppendLittleEndian(bytes_, v, 8); }
  void Be24(std::uint32_t v) {
    U8(v >> 16);
    U8(v >> 8);
    U8(v);
  }
  void Be32(std::uint32_t v) {
    U8(v >> 24);
    Be24(v);
  }
  void Append(const std::uint8_t* data, std::size_t n) {
    bytes_.insert(bytes_.end(), data, data + n);
  }
  void Append(const Bytes& b) { Append(b.data(), b.size()); }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }

  std::size_t size() const { return bytes_.size(); }
  Bytes& bytes() { return bytes_; }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace engine::genuine::writer
