#include "engine/genuine/writer/index_key.h"

#include <cstring>

#include "engine/genuine/jet_decimal.h"
#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"
#include "engine/genuine/writer/general_text_key.h"

namespace engine::genuine::writer {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kAscendingStart = 0x7F;
constexpr std::uint8_t kAscendingNull = 0x00;
constexpr std::uint8_t kDescendingStart = 0x80;
constexpr std::uint8_t kDescendingNull = 0xFF;

void Invert(Bytes& b, std::size_t from) {
  for (std::size_t i = from; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(~b[i]);
}

void AppendBigEndian(std::uint64_t v, std::size_t bytes, Bytes& out) {
  for (std::size_t i = bytes; i-- > 0;)
    out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void AppendInteger(std::int64_t v, std::size_t bytes, bool ascending, Bytes& out) {
  const std::size_t start = out.size();
  AppendBigEndian(static_cast<std::uint64_t>(v), bytes, out);
  out[start] ^= 0x80;
  if (!ascending) Invert(out, start);
}

void AppendFloating(std::uint64_t bits, std::size_t bytes, bool ascending, Bytes& out) {
  const std::size_t start = out.size();
  AppendBigEndian(bits, bytes, out);
  const bool negative = (out[start] & 0x80) != 0;
  if (!negative) out[start] ^= 0x80;
  if (negative == ascending) Invert(out, start);
}

// Binary values in 8-byte segments, each followed by 9 while more follows,
// the last by its length; descending inverts all but the 9s.
void AppendBinary(const std::uint8_t* data, std::size_t size, bool ascending, Bytes& out) {
  std::size_t at = 0;
  while (size - at > 8) {
    const std::size_t start = out.size();
    out.insert(out.end(), data + at, data + at + 8);
    if (!ascending) Invert(out, start);
    out.push_back(9);
    at += 8;
  }
  if (size - at > 0) {
    const std::size_t start = out.size();
    const std::size_t n = size - at;
    out.insert(out.end(), data + at, data + size);
    out.insert(out.end(), 8 - n, 0);
    out.push_back(static_cast<std::uint8_t>(n));
    if (!ascending) Invert(out, start);
  }
}

void AppendDecimal(const std::string& text, const PhysicalColumn& column, bool ascending,
                   Bytes& out) {
  const std::optional<Decimal> d = ColumnDecimal(text, column.precision, column.scale);
  const std::size_t start = out.size();
  const bool negative = d && d->negative();
  out.push_back(negative ? 0x80 : 0x00);
  // The coefficient as one 128-bit big-endian number.
  AppendBigEndian(0, 4, out);
  AppendBigEndian(d ? d->high() : 0, 4, out);
  AppendBigEndian(d ? d->low() : 0, 8, out);
  if (negative == ascending) Invert(out, start);
  out[start] = negative ? 0x00 : 0xFF;
}

std::uint64_t DoubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

std::uint32_t FloatBits(double d) {
  const auto f = static_cast<float>(d);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

void AppendIndexKey(const PhysicalColumn& column, const Value& value, bool ascending, Bytes& key) {
  if (column.type != typeBool && value.IsNull()) {
    key.push_back(ascending ? kAscendingNull : kDescendingNull);
    return;
  }
  key.push_back(ascending ? kAscendingStart : kDescendingStart);
  switch (column.type) {
    case typeBool: {
      const bool truth = !value.IsNull() && value.AsInteger() != 0;
      key.push_back(truth == ascending ? 0x00 : 0xFF);
      return;
    }
    case typeByte: {
      const auto b = static_cast<std::uint8_t>(value.AsInteger());
      key.push_back(ascending ? b : static_cast<std::uint8_t>(~b));
      return;
    }
    case typeShort:
      return AppendInteger(value.AsInteger(), 2, ascending, key);
    case typeLong:
      return AppendInteger(value.AsInteger(), 4, ascending, key);
    case typeMoney:
      return AppendInteger(value.CurrencyUnits(), 8, ascending, key);
    case typeSingle:
      return AppendFloating(FloatBits(value.AsDouble()), 4, ascending, key);
    case typeDouble:
    case typeDateTime:
      return AppendFloating(DoubleBits(value.AsDouble()), 8, ascending, key);
    case typeNumeric:
      return AppendDecimal(value.AsText(), column, ascending, key);
    case typeGuid: {
      // The key holds the GUID in its text order: the first three groups
      // big-endian, where the row keeps them little-endian.
      const Bytes& g = value.AsBytes();
      static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
      std::uint8_t canonical[16] = {};
      for (std::size_t i = 0; i < 16 && i < g.size(); ++i)
        canonical[i] = g[static_cast<std::size_t>(kOrder[i])];
      return AppendBinary(canonical, 16, ascending, key);
    }
    case typeBinary:
    case typeOle:
      return AppendBinary(value.AsBytes().data(), value.AsBytes().size(), ascending, key);
    case typeText:
    case typeMemo: {
      const std::u16string text = Utf8ToUtf16(value.AsText()).value_or(std::u16string());
      return AppendGeneralTextKey(text, ascending, key);
    }
    default:
      return;
  }
}

}  // namespace engine::genuine::writer
