#include "engine/genuine/value_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/genuine/byte_view.h"
#include "engine/genuine/column_kind.h"
#include "engine/genuine/jet_decimal.h"
#include "engine/values/ole_date.h"

namespace engine::genuine {
namespace {

constexpr std::size_t kLongValueHeader = 12;

template <typename T>
T Load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t Load32(const std::uint8_t* p) { return LittleEndian(p, 4); }

std::int64_t Load64(const std::uint8_t* p) {
  return static_cast<std::int64_t>(std::uint64_t{Load32(p)} | std::uint64_t{Load32(p + 4)} << 32);
}

Status Short(const char* what) {
  return Status::File(std::string("a ") + what + " value is shorter than its type");
}

Result<Value> DecodeLong(int columnType, const FieldBytes& field, const DecodeContext& context) {
  if (field.size == 0) {
    return columnType == typeMemo ? Value::Memo("") : Value::LongBinary({});
  }
  if (field.size < kLongValueHeader) return Short(columnType == typeMemo ? "MEMO" : "OLE");
  auto bytes = context.longValues(field.data, field.size);
  if (!bytes.ok()) return bytes.status();
  if (columnType == typeMemo) return Value::Memo(context.text.Decode(bytes->data(), bytes->size()));
  return Value::LongBinary(std::move(bytes.value()));
}

// The number written in `count` ASCII digits; nullopt for another byte or a
// number past what 64 bits hold.
std::optional<std::int64_t> Digits(const std::uint8_t* p, int count) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10;
  std::int64_t value = 0;
  for (int i = 0; i < count; ++i) {
    if (p[i] < '0' || p[i] > '9' || value >= kLimit) return std::nullopt;
    value = value * 10 + (p[i] - '0');
  }
  return value;
}

// An extended date/time as a DATETIME serial; fails for text that is no such
// date or a date outside DATETIME's range.
Result<Value> ExtendedDate(const std::uint8_t* p) {
  constexpr std::int64_t kMaxDays = 3652059;  // 12/31/9999 counted from 1/1/0001
  const auto days = Digits(p, 19);
  const auto seconds = Digits(p + 20, 12);
  const auto fraction = Digits(p + 32, 7);
  if (!days || !seconds || !fraction || p[19] != ':' || *days > kMaxDays ||
      *seconds >= kSecondsPerDay) {
    return Status::File("an extended date/time value is not a date");
  }
  const std::int64_t day = DaysFromCivil(1, 1, 1) + *days;
  const DateParts parts = CivilFromDays(day);
  if (parts.year < kMinDateYear) {
    return Status::File("the extended date/time " + std::to_string(parts.year) + "-" +
                        std::to_string(parts.month) + "-" + std::to_string(parts.day) +
                        " lies before the year 100, where no DATETIME value can hold it");
  }
  const double secondOfDay = static_cast<double>(*seconds) + static_cast<double>(*fraction) / 1e7;
  return Value::DateTime(JoinSerial(day, secondOfDay));
}

Result<Value> DecodeFixed(int columnType, int scale, const FieldBytes& field) {
  const std::uint8_t* p = field.data;
  switch (columnType) {
    case typeByte:
      return Value::Byte(p[0]);
    case typeShort:
      return Value::Short(Load<std::int16_t>(p));
    case typeLong:
      return Value::Long(Load<std::int32_t>(p));
    case typeMoney:
      return Value::Currency(Load64(p));
    case typeSingle:
      return Value::Single(Load<float>(p));
    case typeDouble:
      return Value::Double(Load<double>(p));
    case typeDateTime:
      return Value::DateTime(Load<double>(p));
    case typeGuid:
      return Value::Guid(Value::Bytes(p, p + 16));
    case typeNumeric: {
      std::string text = DecimalText(p, scale);
      if (text.empty()) return Status::File("a DECIMAL value lies beyond 96 bits or 28 decimals");
      return Value::Text(std::move(text));
    }
    case typeBigInt:
      return Value::Text(BigIntText(p));
    case typeExtendedDate:
      return ExtendedDate(p);
    default:
      return Status::Internal("no fixed-size decoding for this type");
  }
}

constexpr std::size_t kCalculatedHead = 16;
constexpr std::size_t kCalculatedData = kCalculatedHead + 4;

// The value inside a calculated field's bytes; empty when there is none.
FieldBytes Unwrapped(const std::uint8_t* data, std::size_t size) {
  if (size < kCalculatedData) return FieldBytes{data, 0, false};
  const std::size_t length = Load32(data + kCalculatedHead);
  return FieldBytes{data + kCalculatedData, std::min(length, size - kCalculatedData), false};
}

}  // namespace

Result<Value> DecodeCalculatedField(int columnType, const FieldBytes& field,
                                    const DecodeContext& context) {
  if (field.nullBit) return columnType == typeBool ? Value::Bit(false) : Value::Null();
  if (columnType == typeMemo) {
    if (field.size < kLongValueHeader) return Short("calculated MEMO");
    auto bytes = context.longValues(field.data, field.size);
    if (!bytes.ok()) return bytes.status();
    const FieldBytes inner = Unwrapped(bytes->data(), bytes->size());
    return Value::Memo(context.text.Decode(inner.data, inner.size));
  }
  const FieldBytes inner = Unwrapped(field.data, field.size);
  if (columnType == typeBool) return Value::Bit(inner.size > 0 && inner.data[0] != 0);
  if (inner.size == 0 && columnType != typeText) return Value::Null();
  return DecodeField(columnType, 0, inner, context);
}

std::string DecimalText(const std::uint8_t* bytes, int scale) {
  const std::optional<Decimal> number = ReadJetDecimal(bytes, scale);
  return number ? number->Text() : std::string();
}

std::string BigIntText(const std::uint8_t* bytes) {
  return Decimal::FromInteger(Load64(bytes)).Text();
}

LongValueHeader ReadLongValueHeader(const std::uint8_t* header) {
  LongValueHeader h;
  const std::uint32_t word = Load32(header);
  h.length = word & 0x3FFFFFFF;
  h.inlineValue = (word & 0x80000000u) != 0;
  h.singleRow = !h.inlineValue && (word & 0x40000000u) != 0;
  h.firstRow = Load32(header + 4);
  return h;
}

Result<Value> DecodeField(int columnType, int scale, const FieldBytes& field,
                          const DecodeContext& context) {
  if (columnType == typeBool) return Value::Bit(!field.nullBit);
  if (field.nullBit) return Value::Null();
  switch (columnType) {
    case typeText:
      return Value::Text(context.text.Decode(field.data, field.size));
    case typeBinary:
      return Value::Binary(Value::Bytes(field.data, field.data + field.size));
    case typeMemo:
    case typeOle:
      return DecodeLong(columnType, field, context);
    default:
      break;
  }
  const int size = FixedValueSize(columnType);
  if (size == 0) return Value::Null();
  if (field.size < static_cast<std::size_t>(size)) return Short("fixed-size");
  return DecodeFixed(columnType, scale, field);
}

}  // namespace engine::genuine
