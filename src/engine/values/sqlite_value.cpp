#include "engine/values/sqlite_value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/values/conversion.h"

namespace engine {
namespace {

// A value whose storage does not fit its static type (a computed LONG beyond
// 32 bits, a CURRENCY beyond its range) is handed out in the nearest type that
// holds it exactly, never wrapped or cut.
Value IntegerOf(std::int64_t v, JetType type) {
  switch (type) {
    case JetType::jetBit:
      return Value::Bit(v != 0);
    case JetType::jetByte:
      if (v >= 0 && v <= 255) return Value::Byte(static_cast<std::uint8_t>(v));
      break;
    case JetType::jetShort:
      if (v >= std::numeric_limits<std::int16_t>::min() &&
          v <= std::numeric_limits<std::int16_t>::max()) {
        return Value::Short(static_cast<std::int16_t>(v));
      }
      break;
    default:
      break;
  }
  if (v >= std::numeric_limits<std::int32_t>::min() &&
      v <= std::numeric_limits<std::int32_t>::max()) {
    return Value::Long(static_cast<std::int32_t>(v));
  }
  return Value::Double(static_cast<double>(v));
}

// A REAL where a CURRENCY is expected is an amount (a file of catalog
// version 1 keeps them so): rounded to four decimals as a stored amount is.
Value CurrencyOfAmount(double amount) {
  const std::optional<std::int64_t> units = CurrencyUnitsOf(amount);
  if (!units) return Value::Double(amount);
  return Value::Currency(*units);
}

Value SingleOf(double v) {
  const std::optional<float> single = RoundToSingle(v);
  if (!single) return std::isfinite(v) ? Value::Double(v) : Value::Single(static_cast<float>(v));
  return Value::Single(*single);
}

// A number where a DECIMAL is expected (a computed value) becomes one,
// exactly for an integer and through 15 digits for a REAL.
Value DecimalOfNumber(std::optional<Decimal> d, double v) {
  if (!d) return Value::Double(v);
  return Value::Decimal(*d);
}

Value RealOf(double v, JetType type) {
  switch (type) {
    case JetType::jetDecimal:
      return DecimalOfNumber(Decimal::FromDouble(v, 15), v);
    case JetType::jetBit:
      return Value::Bit(v != 0.0);
    case JetType::jetCurrency:
      return CurrencyOfAmount(v);
    case JetType::jetSingle:
      return SingleOf(v);
    case JetType::jetDateTime:
      return Value::DateTime(v);
    default:
      return Value::Double(v);
  }
}

Value FromInteger(std::int64_t v, JetType type) {
  switch (type) {
    case JetType::jetDecimal:
      return Value::Decimal(Decimal::FromInteger(v));
    case JetType::jetCurrency:
      return Value::Currency(v);  // a count of ten-thousandths
    case JetType::jetSingle:
      return SingleOf(static_cast<double>(v));
    case JetType::jetDouble:
      return Value::Double(static_cast<double>(v));
    case JetType::jetDateTime:
      return Value::DateTime(static_cast<double>(v));
    default:
      return IntegerOf(v, type);
  }
}

Value FromText(const unsigned char* text, int bytes, JetType type) {
  std::string s;
  if (text != nullptr)
    s.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  if (type == JetType::jetMemo) return Value::Memo(std::move(s));
  return Value::Text(std::move(s));
}

Value FromBlob(const void* data, int bytes, JetType type) {
  Value::Bytes b;
  if (data != nullptr) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    b.assign(begin, begin + bytes);
  }
  if (type == JetType::jetGuid && b.size() == 16) return Value::Guid(std::move(b));
  if (type == JetType::jetDecimal) {
    if (std::optional<Decimal> d = Decimal::FromKey(b)) return Value::Decimal(*d);
  }
  if (type == JetType::jetBinary) return Value::Binary(std::move(b));
  return Value::LongBinary(std::move(b));
}

// Each value in its type's storage class; a CURRENCY as its count of
// ten-thousandths.
template <typename Sink>
void Emit(const Value& value, Sink& sink) {
  switch (TypeInfo(value.type()).storage) {
    case StorageClass::integer:
      sink.Integer(value.AsInteger());
      return;
    case StorageClass::real:
      sink.Real(value.AsDouble());
      return;
    case StorageClass::text:
      sink.Text(value.AsText());
      return;
    case StorageClass::blob:
      if (value.type() == JetType::jetDecimal) {
        const auto key = value.AsDecimal().Key();
        sink.Blob(Value::Bytes(key.begin(), key.end()));
      } else {
        sink.Blob(value.AsBytes());
      }
      return;
    case StorageClass::none:
      break;
  }
  sink.Null();
}

// Texts and blobs are copied by SQLite (SQLITE_TRANSIENT): the Value need not
// outlive the statement. An empty blob is bound as a zero-length blob, since a
// null pointer would bind Null.
struct BindSink {
  sqlite3_stmt* statement;
  int index;
  void Integer(std::int64_t v) { sqlite3_bind_int64(statement, index, v); }
  void Real(double v) { sqlite3_bind_double(statement, index, v); }
  void Text(const std::string& s) {
    sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void Blob(const Value::Bytes& b) {
    if (b.empty()) {
      sqlite3_bind_zeroblob(statement, index, 0);
    } else {
      sqlite3_bind_blob64(statement, index, b.data(), b.size(), SQLITE_TRANSIENT);
    }
  }
  void Null() { sqlite3_bind_null(statement, index); }
};

struct ResultSink {
  sqlite3_context* context;
  void Integer(std::int64_t v) { sqlite3_result_int64(context, v); }
  void Real(double v) { sqlite3_result_double(context, v); }
  void Text(const std::string& s) {
    sqlite3_result_text64(context, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void Blob(const Value::Bytes& b) {
    if (b.empty()) {
      sqlite3_result_zeroblob(context, 0);
    } else {
      sqlite3_result_blob64(context, b.data(), b.size(), SQLITE_TRANSIENT);
    }
  }
  void Null() { sqlite3_result_null(context); }
};

// The Jet type that a storage class stands for when the static type gives no
// answer (jetVariant, jetNull) or does not match the storage (a computed text
// where a number was expected): the value keeps its own kind.
JetType TypeOfStorage(int storageClass) {
  switch (storageClass) {
    case SQLITE_INTEGER:
      return JetType::jetLong;
    case SQLITE_FLOAT:
      return JetType::jetDouble;
    case SQLITE_TEXT:
      return JetType::jetText;
    default:
      return JetType::jetLongBinary;
  }
}

bool AcceptsNumber(JetType type) { return IsNumericType(type) || type == JetType::jetDateTime; }

// The type under which a stored value of `storageClass` is read for `type`.
JetType ReadingType(int storageClass, JetType type) {
  switch (storageClass) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return AcceptsNumber(type) ? type : TypeOfStorage(storageClass);
    case SQLITE_TEXT:
      return IsTextType(type) ? type : JetType::jetText;
    default:
      return (IsBinaryType(type) || type == JetType::jetGuid || type == JetType::jetDecimal)
                 ? type
                 : JetType::jetLongBinary;
  }
}

}  // namespace

void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
  BindSink sink{statement, index};
  Emit(value, sink);
}

void BindValues(sqlite3_stmt* statement, const std::vector<Value>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    BindValue(statement, static_cast<int>(i + 1), values[i]);
  }
}

void SetResult(sqlite3_context* context, const Value& value) {
  ResultSink sink{context};
  Emit(value, sink);
}

Value ReadValue(sqlite3_value* value, JetType type) {
  const int storageClass = sqlite3_value_type(value);
  if (storageClass == SQLITE_NULL) return Value::Null();
  const JetType as = ReadingType(storageClass, type);
  switch (storageClass) {
    case SQLITE_INTEGER:
      return FromInteger(sqlite3_value_int64(value), as);
    case SQLITE_FLOAT:
      return RealOf(sqlite3_value_double(value), as);
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_value_text(value);
      return FromText(text, sqlite3_value_bytes(value), as);
    }
    default: {
      const void* blob = sqlite3_value_blob(value);
      return FromBlob(blob, sqlite3_value_bytes(value), as);
    }
  }
}

namespace {

// A column's value read as `type`, its storage class already asked for.
Value ReadStored(sqlite3_stmt* statement, int column, int storageClass, JetType type) {
  if (storageClass == SQLITE_NULL) return Value::Null();
  const JetType as = ReadingType(storageClass, type);
  switch (storageClass) {
    case SQLITE_INTEGER:
      return FromInteger(sqlite3_column_int64(statement, column), as);
    case SQLITE_FLOAT:
      return RealOf(sqlite3_column_double(statement, column), as);
    case SQLITE_TEXT: {
      // The pointer first, then the size, as SQLite asks.
      const unsigned char* text = sqlite3_column_text(statement, column);
      return FromText(text, sqlite3_column_bytes(statement, column), as);
    }
    default: {
      const void* blob = sqlite3_column_blob(statement, column);
      return FromBlob(blob, sqlite3_column_bytes(statement, column), as);
    }
  }
}

// The text of a TEXT column; empty for the null pointer of an empty text.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The values that a field's type keeps in its own storage class, which
// ReadStored hands out as they are, assigned in place; false for any other
// (a type and storage that need converting, a LONG beyond 32 bits).
[[gnu::hot]] bool AssignStored(sqlite3_stmt* statement, int column, int storageClass, JetType type,
                               Value& target) {
  switch (storageClass) {
    case SQLITE_INTEGER: {
      if (type == JetType::jetCurrency) {
        target.AssignCurrency(sqlite3_column_int64(statement, column));
        return true;
      }
      if (type != JetType::jetLong) return false;
      const std::int64_t v = sqlite3_column_int64(statement, column);
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      target.AssignLong(static_cast<std::int32_t>(v));
      return true;
    }
    case SQLITE_FLOAT: {
      if (type != JetType::jetDouble && type != JetType::jetDateTime) return false;
      const double v = sqlite3_column_double(statement, column);
      if (type == JetType::jetDouble) {
        target.AssignDouble(v);
      } else {
        target.AssignDateTime(v);
      }
      return true;
    }
    case SQLITE_TEXT: {
      if (!IsTextType(type)) return false;
      const std::string_view text = ColumnText(statement, column);
      if (type == JetType::jetMemo) {
        target.AssignMemo(text);
      } else {
        target.AssignText(text);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

Value ReadColumn(sqlite3_stmt* statement, int column, JetType type) {
  return ReadStored(statement, column, sqlite3_column_type(statement, column), type);
}

[[gnu::hot]] void ReadColumnInto(sqlite3_stmt* statement, int column, JetType type, Value& target) {
  const int storageClass = sqlite3_column_type(statement, column);
  if (AssignStored(statement, column, storageClass, type, target)) return;
  target = ReadStored(statement, column, storageClass, type);
}

[[gnu::hot]] void ReadColumnsInto(sqlite3_stmt* statement, const std::vector<JetType>& types,
                                  std::vector<Value>& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    ReadColumnInto(statement, static_cast<int>(i), types[i], row[i]);
  }
}

}  // namespace engine
