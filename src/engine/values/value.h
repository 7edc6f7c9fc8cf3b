// Value: one typed value as the engine stores, computes and hands it out.
//
// A Value always carries its JetType. Integers (BIT, BYTE, SHORT, LONG) are
// held as int64, CURRENCY as an int64 count of ten-thousandths (exact to four
// decimals), SINGLE, DOUBLE and DATETIME as double (a date is the OLE serial
// number: days since 12/30/1899, the fraction the time of day), TEXT and MEMO
// as UTF-8, BINARY, LONGBINARY and GUID as bytes (a GUID is 16 bytes),
// DECIMAL as a Decimal (exact, with its scale).
// A BIT value is -1 (True) or 0 (False).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/values/decimal.h"
#include "engine/values/jet_type.h"

namespace engine {

class Value {
 public:
  using Bytes = std::vector<std::uint8_t>;

  Value() = default;  // Null
  static Value Null() { return Value(); }
  static Value Bit(bool b) { return Value(JetType::jetBit, std::int64_t{b ? -1 : 0}); }
  static Value Byte(std::uint8_t v) { return Value(JetType::jetByte, std::int64_t{v}); }
  static Value Short(std::int16_t v) { return Value(JetType::jetShort, std::int64_t{v}); }
  static Value Long(std::int32_t v) { return Value(JetType::jetLong, std::int64_t{v}); }
  // units: the amount times 10000.
  static Value Currency(std::int64_t units) { return Value(JetType::jetCurrency, units); }
  static Value Single(float v) { return Value(JetType::jetSingle, double{v}); }
  static Value Double(double v) { return Value(JetType::jetDouble, v); }
  static Value DateTime(double serial) { return Value(JetType::jetDateTime, serial); }
  static Value Text(std::string s) { return Value(JetType::jetText, std::move(s)); }
  static Value Memo(std::string s) { return Value(JetType::jetMemo, std::move(s)); }
  static Value Binary(Bytes b) { return Value(JetType::jetBinary, std::move(b)); }
  static Value LongBinary(Bytes b) { return Value(JetType::jetLongBinary, std::move(b)); }
  static Value Guid(Bytes sixteen) { return Value(JetType::jetGuid, std::move(sixteen)); }
  static Value Decimal(const engine::Decimal& d) { return Value(JetType::jetDecimal, d); }

  JetType type() const { return type_; }
  bool IsNull() const { return type_ == JetType::jetNull; }

  // Accessors; each is valid only for the types named.
  std::int64_t AsInteger() const { return std::get<std::int64_t>(data_); }  // BIT..LONG
  std::int64_t CurrencyUnits() const { return std::get<std::int64_t>(data_); }
  double AsDouble() const { return std::get<double>(data_); }  // SINGLE, DOUBLE, DATETIME
  const std::string& AsText() const { return std::get<std::string>(data_); }
  const Bytes& AsBytes() const { return std::get<Bytes>(data_); }
  const engine::Decimal& AsDecimal() const { return std::get<engine::Decimal>(data_); }

  // In place, the value that Long(v), Currency(units), Double(v),
  // DateTime(serial), Text(s) or Memo(s) makes: a reader that refills one
  // value per row (a cursor) keeps the storage of the text it held, so a
  // text that has room in it takes no allocation.
  void AssignLong(std::int32_t v) { Assign<std::int64_t>(JetType::jetLong, v); }
  void AssignCurrency(std::int64_t units) { Assign<std::int64_t>(JetType::jetCurrency, units); }
  void AssignDouble(double v) { Assign<double>(JetType::jetDouble, v); }
  void AssignDateTime(double serial) { Assign<double>(JetType::jetDateTime, serial); }
  void AssignText(std::string_view s) { Assign<std::string>(JetType::jetText, s); }
  void AssignMemo(std::string_view s) { Assign<std::string>(JetType::jetMemo, s); }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  using Data =
      std::variant<std::monostate, std::int64_t, double, std::string, Bytes, engine::Decimal>;
  // The payload is built in place (no temporary variant to move from), which
  // also keeps GCC's maybe-uninitialized analysis quiet under the sanitizers.
  template <typename Payload>
  Value(JetType type, Payload&& payload)
      : type_(type),
        data_(std::in_place_type<std::decay_t<Payload>>, std::forward<Payload>(payload)) {}

  // Reuses the payload held when it is of the same kind.
  template <typename Payload, typename Source>
  void Assign(JetType type, const Source& source) {
    type_ = type;
    if (auto* held = std::get_if<Payload>(&data_)) {
      *held = source;
    } else {
      data_.template emplace<Payload>(source);
    }
  }

  JetType type_ = JetType::jetNull;
  Data data_;
};

}  // namespace engine
