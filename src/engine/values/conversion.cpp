#include "engine/values/conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/values/date_text.h"
#include "engine/values/decimal.h"
#include "engine/values/ole_date.h"
#include "engine/values/text_form.h"
#include "engine/values/utf8_text.h"

namespace engine {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// &H1F and &O17 (or &17): a hexadecimal or octal integer read the way Jet
// reads such a literal: a value up to &HFFFF is a 16-bit Integer (&HFFFF is
// -1), up to &HFFFFFFFF a 32-bit Long (&HFFFFFFFF is -1); beyond is no number.
std::optional<double> ParseRadixText(std::string_view digits, int radix) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = DigitValue(c);
    if (d >= radix) return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  if (value <= 0xFFFFu)
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// [sign] digits [. digits] [E [sign] digits], with at least one mantissa digit.
bool IsDecimalForm(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> ParseDateText(std::string_view text) {
  return ReadDateText(TrimBlanks(text), CurrentLocalYear());
}

std::optional<double> ParseNumberText(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return ParseRadixText(s.substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return ParseRadixText(s.substr(2), 8);
    return ParseRadixText(s.substr(1), 8);
  }
  if (!IsDecimalForm(s)) return std::nullopt;
  const bool negative = s.front() == '-';
  const std::string_view unsignedPart = (s.front() == '+' || negative) ? s.substr(1) : s;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(unsignedPart.data(), unsignedPart.data() + unsignedPart.size(), value,
                      std::chars_format::general);
  if (end != unsignedPart.data() + unsignedPart.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too large for a double is infinite (and then out of range for every
    // field); too small is zero.
    const std::size_t e = unsignedPart.find_first_of("eE");
    const bool tiny =
        e != std::string_view::npos && e + 1 < unsignedPart.size() && unsignedPart[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  const double floor = std::floor(x);
  const double difference = x - floor;
  if (difference < 0.5) return floor;
  if (difference > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int64_t DivideHalfEven(std::int64_t dividend, std::int64_t divisor) {
  std::int64_t quotient = dividend / divisor;
  const std::int64_t rest = dividend % divisor;  // the dividend's sign, |rest| < divisor
  const std::int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += rest < 0 ? -1 : 1;
  return quotient;
}

std::optional<float> RoundToSingle(double x) {
  // Halfway between the largest SINGLE, (2 - 2^-23) * 2^127, and 2^128: the
  // first magnitude that rounds beyond it (the largest SINGLE's last bit is
  // odd, so a tie goes up).
  constexpr double kFirstBeyond = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
  if (!std::isfinite(x) || std::fabs(x) >= kFirstBeyond) return std::nullopt;
  return static_cast<float>(x);
}

std::optional<Value::Bytes> ParseGuidText(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  // {guid {...}}: the inner braces with the blanks the literal may hold.
  if (s.size() > 8 && s.front() == '{' && s.back() == '}') {
    std::string_view inner = TrimBlanks(s.substr(1, s.size() - 2));
    if (inner.size() > 4 && (inner[0] == 'g' || inner[0] == 'G') &&
        (inner[1] == 'u' || inner[1] == 'U') && (inner[2] == 'i' || inner[2] == 'I') &&
        (inner[3] == 'd' || inner[3] == 'D')) {
      s = TrimBlanks(inner.substr(4));
    }
  }
  // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
  if (s.size() != 38 || s.front() != '{' || s.back() != '}') return std::nullopt;
  const std::string_view hex = s.substr(1, 36);
  std::uint8_t digits[32];
  std::size_t n = 0;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (hex[i] != '-') return std::nullopt;
      continue;
    }
    const int d = DigitValue(hex[i]);
    if (d >= 16) return std::nullopt;
    digits[n++] = static_cast<std::uint8_t>(d);
  }
  // The text shows the first three groups as numbers; the bytes keep them little-endian.
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  Value::Bytes bytes(16);
  for (std::size_t i = 0; i < 16; ++i) {
    bytes[static_cast<std::size_t>(kOrder[i])] =
        static_cast<std::uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]);
  }
  return bytes;
}

namespace {

// Below this magnitude a product amount * 10000 that is a whole number is the
// units themselves: the shortest decimal form lies within half an ulp of the
// amount (at most 2^-18, 0.04 of a unit after the scaling) and the product's
// rounding within 2^-4 of a unit, so the form rounds to that same number.
constexpr double kExactProductBelow = 68719476736.0;  // 2^36

}  // namespace

std::optional<std::int64_t> CurrencyUnitsOf(double amount) {
  // Beyond the largest amount; also keeps the unit arithmetic below within 64 bits.
  if (!std::isfinite(amount) || std::fabs(amount) >= 922337203685478.0) return std::nullopt;
  if (amount == 0.0) return 0;
  if (std::fabs(amount) < kExactProductBelow) {
    const double product = amount * 10000.0;
    if (product == std::trunc(product)) return static_cast<std::int64_t>(product);
  }
  // The shortest decimal form that reads back as the same double: d.ddddE+xx.
  char buffer[40];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(amount),
                                       std::chars_format::scientific);
  const std::string_view form(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = form.find('e');
  std::string digits;
  for (char c : form.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::from_chars(form.data() + e + 1 + (form[e + 1] == '+' ? 1 : 0), form.data() + form.size(),
                  exponent);
  // units = digits * 10^shift
  const int shift = exponent - static_cast<int>(digits.size()) + 1 + 4;
  std::uint64_t units = 0;
  const auto kept = static_cast<std::ptrdiff_t>(digits.size()) + (shift < 0 ? shift : 0);
  for (std::ptrdiff_t i = 0; i < kept; ++i) {
    units = units * 10 + static_cast<std::uint64_t>(digits[static_cast<std::size_t>(i)] - '0');
  }
  for (int i = 0; i < shift; ++i) units *= 10;
  if (shift < 0 && kept >= 0) {
    const std::string_view dropped =
        std::string_view(digits).substr(static_cast<std::size_t>(kept));
    const bool beyondHalf =
        dropped[0] > '5' ||
        (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string_view::npos);
    const bool half = dropped[0] == '5' && !beyondHalf;
    if (beyondHalf || (half && units % 2 == 1)) ++units;
  }
  // kept < 0: the amount is below half a unit (the shortest form has its first
  // digit at the sixth decimal or further), so it rounds to 0.
  const std::uint64_t limit = amount < 0 ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (units > limit) return std::nullopt;
  if (amount < 0)
    return units == std::uint64_t{1} << 63 ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(units);
  return static_cast<std::int64_t>(units);
}

namespace {

// ---- Descriptions ---------------------------------------------------------

// Long texts are shown by their beginning in descriptions.
constexpr std::size_t kShownTextBytes = 40;

std::string ShownText(const std::string& text) {
  if (text.size() <= kShownTextBytes) return text;
  return std::string(CutUtf8(text, kShownTextBytes)) + "...";
}

// "The value 'abc'", "The value 70000", "The value #1/15/2000#", "A binary value of 3 bytes".
std::string ValuePhrase(const Value& value) {
  switch (value.type()) {
    case JetType::jetText:
    case JetType::jetMemo:
      return "The value '" + ShownText(value.AsText()) + "'";
    case JetType::jetDateTime:
      if (!IsValidDateSerial(value.AsDouble()))
        return "The date serial " + DoubleText(value.AsDouble());
      return "The value #" + DateTimeText(value.AsDouble()) + "#";
    case JetType::jetBinary:
    case JetType::jetLongBinary:
      return "A binary value of " + std::to_string(value.AsBytes().size()) + " bytes";
    default:
      return "The value " + VariantText(value);
  }
}

int TextSize(const StoreTarget& t) { return t.size > 0 ? t.size : 255; }
int BinarySize(const StoreTarget& t) { return t.size > 0 ? t.size : 510; }

std::string TypeLabel(const StoreTarget& t) {
  if (t.type == JetType::jetText) return "TEXT(" + std::to_string(TextSize(t)) + ")";
  if (t.type == JetType::jetDecimal) {
    return "DECIMAL(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")";
  }
  if (t.type == JetType::jetBinary) return "BINARY(" + std::to_string(BinarySize(t)) + ")";
  return std::string(JetTypeName(t.type));
}

std::string FieldOfType(const StoreTarget& t) {
  return "field '" + std::string(t.field) + "' of type " + TypeLabel(t);
}

Status CannotStore(const Value& value, const StoreTarget& t) {
  return Status::Constraint(ValuePhrase(value) + " cannot be stored in " + FieldOfType(t) + ".");
}

Status OutOfRange(const Value& value, const StoreTarget& t) {
  return Status::Constraint(ValuePhrase(value) + " is out of range for " + FieldOfType(t) + ".");
}

// ---- Reading a source value as a number -----------------------------------

// The number a value stands for in a number or date field: integers,
// currency, floating-point numbers and dates (their serial), and numeric
// texts; nullopt for everything else.
std::optional<double> NumberOf(const Value& v) {
  switch (v.type()) {
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return static_cast<double>(v.AsInteger());
    case JetType::jetCurrency:
      return static_cast<double>(v.CurrencyUnits()) / 10000.0;
    case JetType::jetSingle:
    case JetType::jetDouble:
    case JetType::jetDateTime:
      return v.AsDouble();
    case JetType::jetText:
    case JetType::jetMemo:
      return ParseNumberText(v.AsText());
    case JetType::jetDecimal:
      return v.AsDecimal().ToDouble();
    default:
      return std::nullopt;
  }
}

// ---- One function per kind of target ----------------------------------------

Result<Value> ToInteger(const Value& value, const StoreTarget& t) {
  std::int64_t whole = 0;
  if (IsIntegerType(value.type())) {
    whole = value.AsInteger();
  } else if (value.type() == JetType::jetCurrency) {
    whole = DivideHalfEven(value.CurrencyUnits(), 10000);
  } else if (value.type() == JetType::jetDecimal) {
    std::optional<Decimal> rounded = value.AsDecimal().Rescaled(0);
    // Beyond every integer field's range when its coefficient needs more than 32 bits.
    if (!rounded || rounded->high() != 0 || rounded->low() > 0xFFFFFFFFu) {
      return OutOfRange(value, t);
    }
    const auto magnitude = static_cast<std::int64_t>(rounded->low());
    whole = rounded->negative() ? -magnitude : magnitude;
  } else {
    const std::optional<double> number = NumberOf(value);
    if (!number) return CannotStore(value, t);
    const double rounded = RoundHalfEven(*number);
    // Beyond every integer field's range; also keeps the conversion below defined.
    if (!(std::fabs(rounded) < 4294967296.0)) return OutOfRange(value, t);
    whole = static_cast<std::int64_t>(rounded);
  }
  switch (t.type) {
    case JetType::jetByte:
      if (whole < 0 || whole > 255) return OutOfRange(value, t);
      return Value::Byte(static_cast<std::uint8_t>(whole));
    case JetType::jetShort:
      if (whole < -32768 || whole > 32767) return OutOfRange(value, t);
      return Value::Short(static_cast<std::int16_t>(whole));
    default:
      if (whole < std::numeric_limits<std::int32_t>::min() ||
          whole > std::numeric_limits<std::int32_t>::max()) {
        return OutOfRange(value, t);
      }
      return Value::Long(static_cast<std::int32_t>(whole));
  }
}

Result<Value> ToCurrency(const Value& value, const StoreTarget& t) {
  std::optional<std::int64_t> units;
  if (value.type() == JetType::jetCurrency) {
    units = value.CurrencyUnits();
  } else if (IsIntegerType(value.type())) {
    units = value.AsInteger() * 10000;  // at most 32 bits: no overflow
  } else if (value.type() == JetType::jetDecimal) {
    units = value.AsDecimal().ToCurrencyUnits();
    if (!units) return OutOfRange(value, t);
  } else if (std::optional<Decimal> exact =
                 IsTextType(value.type()) ? Decimal::Parse(value.AsText()) : std::nullopt) {
    // A decimal text converts from its digits, exact over the whole range.
    units = exact->ToCurrencyUnits();
    if (!units) return OutOfRange(value, t);
  } else {
    const std::optional<double> number = NumberOf(value);
    if (!number) return CannotStore(value, t);
    units = CurrencyUnitsOf(*number);
    if (!units) return OutOfRange(value, t);
  }
  return Value::Currency(*units);
}

Result<Value> ToDecimal(const Value& value, const StoreTarget& t) {
  std::optional<Decimal> number = DecimalOf(value);
  if (!number) {
    if (!NumberOf(value) && value.type() != JetType::jetDecimal) return CannotStore(value, t);
    return OutOfRange(value, t);
  }
  std::optional<Decimal> stored = number->Rescaled(t.scale);
  if (!stored || stored->Digits() > t.precision) return OutOfRange(value, t);
  return Value::Decimal(*stored);
}

Result<Value> ToSingle(const Value& value, const StoreTarget& t) {
  const std::optional<double> number = NumberOf(value);
  if (!number) return CannotStore(value, t);
  const std::optional<float> single = RoundToSingle(*number);
  if (!single) return OutOfRange(value, t);
  return Value::Single(*single);
}

Result<Value> ToDouble(const Value& value, const StoreTarget& t) {
  const std::optional<double> number = NumberOf(value);
  if (!number) return CannotStore(value, t);
  if (!std::isfinite(*number)) return OutOfRange(value, t);
  return Value::Double(*number);
}

// A date text or a number (a date's serial); a numeric text is no date.
Result<Value> ToDateTime(const Value& value, const StoreTarget& t) {
  std::optional<double> serial;
  if (IsTextType(value.type())) {
    serial = ParseDateText(value.AsText());
    if (!serial) return CannotStore(value, t);
    return Value::DateTime(*serial);
  }
  serial = NumberOf(value);
  if (!serial) return CannotStore(value, t);
  if (!IsValidDateSerial(*serial)) return OutOfRange(value, t);
  return Value::DateTime(*serial);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

Result<Value> ToBit(const Value& value, const StoreTarget& t) {
  if (IsTextType(value.type())) {
    const std::string_view s = TrimBlanks(value.AsText());
    for (std::string_view yes : {"true", "yes", "on"}) {
      if (EqualsNoCase(s, yes)) return Value::Bit(true);
    }
    for (std::string_view no : {"false", "no", "off"}) {
      if (EqualsNoCase(s, no)) return Value::Bit(false);
    }
  }
  if (value.type() == JetType::jetCurrency) return Value::Bit(value.CurrencyUnits() != 0);
  if (value.type() == JetType::jetDecimal) return Value::Bit(!value.AsDecimal().IsZero());
  const std::optional<double> number = NumberOf(value);
  if (!number) return CannotStore(value, t);
  return Value::Bit(*number != 0.0);
}

Result<Value> ToText(const Value& value, const StoreTarget& t) {
  if (IsBinaryType(value.type())) return CannotStore(value, t);
  if (value.type() == JetType::jetDateTime && !IsValidDateSerial(value.AsDouble())) {
    return OutOfRange(value, t);
  }
  std::string text = VariantText(value);
  if (t.type == JetType::jetText) {
    const std::size_t length = CharacterCount(text);
    if (length > static_cast<std::size_t>(TextSize(t))) {
      const std::string field(t.field);
      return Status::Constraint("The text for field '" + field + "' is " + std::to_string(length) +
                                " characters long; field '" + field + "' is " + TypeLabel(t) + ".");
    }
    return Value::Text(std::move(text));
  }
  return Value::Memo(std::move(text));
}

Result<Value> ToBinary(const Value& value, const StoreTarget& t) {
  Value::Bytes bytes;
  if (IsBinaryType(value.type()) || value.type() == JetType::jetGuid) {
    bytes = value.AsBytes();
  } else if (IsTextType(value.type())) {
    bytes.assign(value.AsText().begin(), value.AsText().end());
  } else {
    return CannotStore(value, t);
  }
  if (t.type == JetType::jetBinary) {
    if (bytes.size() > static_cast<std::size_t>(BinarySize(t))) {
      const std::string field(t.field);
      return Status::Constraint("The value for field '" + field + "' is " +
                                std::to_string(bytes.size()) + " bytes long; field '" + field +
                                "' is " + TypeLabel(t) + ".");
    }
    return Value::Binary(std::move(bytes));
  }
  return Value::LongBinary(std::move(bytes));
}

Result<Value> ToGuid(const Value& value, const StoreTarget& t) {
  if (value.type() == JetType::jetGuid) return value;
  if (IsBinaryType(value.type()) && value.AsBytes().size() == 16) {
    return Value::Guid(value.AsBytes());
  }
  if (IsTextType(value.type())) {
    std::optional<Value::Bytes> bytes = ParseGuidText(value.AsText());
    if (bytes) return Value::Guid(std::move(*bytes));
  }
  return CannotStore(value, t);
}

}  // namespace

std::optional<Decimal> DecimalOf(const Value& value) {
  switch (value.type()) {
    case JetType::jetDecimal:
      return value.AsDecimal();
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return Decimal::FromInteger(value.AsInteger());
    case JetType::jetCurrency:
      return Decimal::FromCurrencyUnits(value.CurrencyUnits());
    case JetType::jetSingle:
      return Decimal::FromDouble(value.AsDouble(), 7);
    case JetType::jetDouble:
    case JetType::jetDateTime:
      return Decimal::FromDouble(value.AsDouble(), 15);
    case JetType::jetText:
    case JetType::jetMemo: {
      if (std::optional<Decimal> exact = Decimal::Parse(value.AsText())) return exact;
      // Beyond the range, or no number, unless a hexadecimal or octal text (&H1F).
      if (TrimBlanks(value.AsText()).substr(0, 1) != "&") return std::nullopt;
      const std::optional<double> number = ParseNumberText(value.AsText());
      if (!number) return std::nullopt;
      return Decimal::FromDouble(*number, 15);
    }
    default:
      return std::nullopt;
  }
}

Value WithDecimalScale(Value value, int scale) {
  if (scale < 0 || value.type() != JetType::jetDecimal) return value;
  std::optional<Decimal> shown = value.AsDecimal().Rescaled(scale);
  return shown ? Value::Decimal(*shown) : value;
}

Result<Value> ConvertForStore(const Value& value, const StoreTarget& target) {
  if (value.IsNull() || value.type() == JetType::jetVariant) {
    if (target.type == JetType::jetBit) return Value::Bit(false);
    if (target.required) {
      return Status::Constraint("Field '" + std::string(target.field) +
                                "' is required and cannot be Null.");
    }
    return Value::Null();
  }
  switch (target.type) {
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return ToInteger(value, target);
    case JetType::jetCurrency:
      return ToCurrency(value, target);
    case JetType::jetSingle:
      return ToSingle(value, target);
    case JetType::jetDouble:
      return ToDouble(value, target);
    case JetType::jetDateTime:
      return ToDateTime(value, target);
    case JetType::jetBit:
      return ToBit(value, target);
    case JetType::jetText:
    case JetType::jetMemo:
      return ToText(value, target);
    case JetType::jetBinary:
    case JetType::jetLongBinary:
      return ToBinary(value, target);
    case JetType::jetGuid:
      return ToGuid(value, target);
    case JetType::jetDecimal:
      return ToDecimal(value, target);
    case JetType::jetNull:
    case JetType::jetVariant:
      break;
  }
  return Status::Internal("Field '" + std::string(target.field) + "' has no storable type.");
}

}  // namespace engine
