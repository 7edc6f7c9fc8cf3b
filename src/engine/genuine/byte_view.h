// The little-endian numbers of a genuine file's bytes, read and written the
// one way that the reader and the Jet 4 writer share.
//
// ByteView reads a file structure with the bounds checks that every reader of
// one makes before it reads. GetU8 to GetU32 read a field of a page or row
// whose end the caller checks later: a byte past the end answers 0, never a
// read out of bounds. PutU16, PutU32 and AppendLittleEndian write numbers
// into a page or row being built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::genuine {

// The unsigned little-endian number in `size` (at most 4) bytes at `p`.
inline std::uint32_t LittleEndian(const std::uint8_t* p, std::size_t size) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= std::uint32_t{p[i]} << (8 * i);
  return v;
}

// The number at `at` of the `size` bytes at `p`; bytes past the end are 0.
inline std::uint32_t GetU8(const std::uint8_t* p, std::size_t size, std::size_t at) {
  return at < size ? p[at] : 0;
}
inline std::uint32_t GetU16(const std::uint8_t* p, std::size_t size, std::size_t at) {
  return GetU8(p, size, at) | GetU8(p, size, at + 1) << 8;
}
inline std::uint32_t GetU24(const std::uint8_t* p, std::size_t size, std::size_t at) {
  return GetU16(p, size, at) | GetU8(p, size, at + 2) << 16;
}
inline std::uint32_t GetU32(const std::uint8_t* p, std::size_t size, std::size_t at) {
  return GetU16(p, size, at) | GetU16(p, size, at + 2) << 16;
}

// Writes `v` over the bytes at `at`, which must lie within `b`.
inline void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  PutU16(b, at, v & 0xFFFF);
  PutU16(b, at + 2, v >> 16);
}

// Appends the low `size` bytes of `v` to `out`, least significant first.
inline void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

class ByteView {
 public:
  explicit ByteView(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // True when `size` bytes from `at` lie within the view.
  bool Has(std::size_t at, std::size_t size) const {
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }
  // The number in `size` bytes at `at`; Has(at, size) must hold.
  std::uint32_t Get(std::size_t at, std::size_t size) const {
    return LittleEndian(bytes_.data() + at, size);
  }
  const std::uint8_t* At(std::size_t at) const { return bytes_.data() + at; }
  std::size_t size() const { return bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

}  // namespace engine::genuine
