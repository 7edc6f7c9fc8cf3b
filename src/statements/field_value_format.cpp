#include "statements/field_value_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/values/jet_type.h"
#include "engine/values/text_form.h"

namespace {

using engine::ListingKind;

inline constexpr VARTYPE byteArrayType = VT_ARRAY | VT_UI1;

// The text written into `room`, up to `end` (an empty text for room itself,
// which is no null view: it can be copied with memcpy).
std::string_view Written(const char* room, const char* end) {
  return std::string_view(room, static_cast<std::size_t>(end - room));
}

[[gnu::hot]] std::string_view IntegerText(std::int64_t number, char* room) {
  return Written(room, std::to_chars(room, room + kFieldTextRoom, number).ptr);
}

// printf's "%g": six significant digits, trailing zeros dropped, exponent form
// below 1e-4 and from 1e6 on. to_chars gives exactly that text, independent
// of the C locale's decimal point.
std::string_view ShortestGText(double number, char* room) {
  const auto written =
      std::to_chars(room, room + kFieldTextRoom, number, std::chars_format::general, 6);
  return Written(room, written.ptr);
}

std::string_view BooleanText(bool value) { return value ? "TRUE" : "FALSE"; }

// The forms of COleDateTime::Format and COleCurrency::Format.
static_assert(engine::kMaxDateTimeText <= kFieldTextRoom);
static_assert(engine::kMaxCurrencyText <= kFieldTextRoom);

std::string_view DateText(double serial, char* room) {
  return Written(room, engine::WriteDateTimeText(room, serial));
}

std::string_view CurrencyText(std::int64_t units, char* room) {
  return Written(room, engine::WriteCurrencyText(room, units));
}

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters.
std::string_view GuidText(const engine::Value::Bytes& bytes, char* room) {
  const std::string text = engine::GuidText(bytes);
  const std::size_t size = std::min(text.size(), kFieldTextRoom);
  return Written(room, std::copy_n(text.data(), size, room));
}

// The exact decimal text: no exponent, its scale of decimals, '-' first.
static_assert(engine::Decimal::kMaxTextLength <= kFieldTextRoom);

std::string_view DecimalText(const engine::Decimal& number, char* room) {
  const std::string text = number.Text();
  return Written(room, std::copy(text.begin(), text.end(), room));
}

constexpr std::string_view kNothing = "nothing";
constexpr std::string_view kBinary = "<<binary>>";

}  // namespace

std::string_view FieldValueText(const COleVariant& value, char* room) {
  switch (value.vt) {
    case VT_BSTR:
      return value.bstrVal;
    case VT_UI1:
      return IntegerText(value.bVal, room);
    case VT_I2:
      return IntegerText(value.iVal, room);
    case VT_I4:
      return IntegerText(value.lVal, room);
    case VT_R4:
      return ShortestGText(static_cast<double>(value.fltVal), room);
    case VT_R8:
      return ShortestGText(value.dblVal, room);
    case VT_BOOL:
      return BooleanText(value.boolVal != 0);
    case VT_DATE:
      return DateText(value.date, room);
    case VT_CY:
      return CurrencyText(value.cyVal, room);
    case VT_DECIMAL:
      return DecimalText(
          engine::Decimal::FromParts(value.decVal.sign == DECIMAL_NEG, value.decVal.Hi32,
                                     value.decVal.Lo64, value.decVal.scale),
          room);
    case VT_NULL:
      return Written(room, room);
    case VT_EMPTY:
      return kNothing;
    case byteArrayType:
      return kBinary;
    default:
      return "?format";
  }
}

// Each case reads the value as COleVariant's constructor stores it (a BYTE
// as an unsigned byte, a SINGLE as a float, ...), chosen by the same column
// of the type table, and gives the text of that variant type above.
[[gnu::hot]] std::string_view FieldValueText(const engine::Value& value, char* room) {
  switch (engine::TypeInfo(value.type()).listing) {
    case ListingKind::text:
      return value.AsText();
    case ListingKind::byte:
      return IntegerText(static_cast<std::uint8_t>(value.AsInteger()), room);
    case ListingKind::shortInteger:
      return IntegerText(static_cast<std::int16_t>(value.AsInteger()), room);
    case ListingKind::longInteger:
      return IntegerText(static_cast<std::int32_t>(value.AsInteger()), room);
    case ListingKind::single:
      return ShortestGText(static_cast<double>(static_cast<float>(value.AsDouble())), room);
    case ListingKind::doubleNumber:
      return ShortestGText(value.AsDouble(), room);
    case ListingKind::boolean:
      return BooleanText(value.AsInteger() != 0);
    case ListingKind::date:
      return DateText(value.AsDouble(), room);
    case ListingKind::currency:
      return CurrencyText(value.CurrencyUnits(), room);
    case ListingKind::guidText:
      return GuidText(value.AsBytes(), room);
    case ListingKind::decimal:
      return DecimalText(value.AsDecimal(), room);
    case ListingKind::null:
      return Written(room, room);
    case ListingKind::empty:
      return kNothing;
    case ListingKind::bytes:
      return kBinary;
  }
  return Written(room, room);
}

void AppendFieldValue(std::string& line, const COleVariant& value) {
  char room[kFieldTextRoom];
  line.append(FieldValueText(value, room));
}

std::string FormatFieldValue(const COleVariant& value) {
  std::string text;
  AppendFieldValue(text, value);
  return text;
}
