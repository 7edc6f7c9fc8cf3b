#include "engine/values/text_form.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/values/ole_date.h"

namespace engine {
namespace {

// The writers put their characters at `out` and answer the end; the caller
// provides the room (see kMaxDateTimeText and kMaxCurrencyText).
char* WriteNumber(char* out, std::uint64_t n) {
  return std::to_chars(out, out + 20, n).ptr;  // 20 digits hold any uint64
}

// 0 to 99 with two digits, and with one or two.
char* WriteTwoDigits(char* out, int n) {
  out[0] = static_cast<char>('0' + n / 10);
  out[1] = static_cast<char>('0' + n % 10);
  return out + 2;
}
char* WriteSmallNumber(char* out, int n) {
  if (n >= 10) return WriteTwoDigits(out, n);
  *out = static_cast<char>('0' + n);
  return out + 1;
}

char* WriteText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// m/d/yyyy: the year with at least four digits (1/1/0100).
char* WriteDate(char* out, const DateParts& p) {
  out = WriteSmallNumber(out, p.month);
  *out++ = '/';
  out = WriteSmallNumber(out, p.day);
  *out++ = '/';
  out = WriteTwoDigits(out, p.year / 100);
  return WriteTwoDigits(out, p.year % 100);
}

// h:mm:ss AM, h from 1 to 12.
char* WriteTime(char* out, const DateParts& p) {
  const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  out = WriteSmallNumber(out, hour12);
  *out++ = ':';
  out = WriteTwoDigits(out, p.minute);
  *out++ = ':';
  out = WriteTwoDigits(out, p.second);
  return WriteText(out, p.hour < 12 ? " AM" : " PM");
}

// A number with up to `digits` significant digits in the general form, the
// exponent written as E+nn / E-nn: the C "%.*G" rule, which is how Jet's
// Variant turns a floating-point number into text (fixed notation for decimal
// exponents from -5 up to digits-1, E notation beyond: 1E+15 for a DOUBLE,
// 1E+07 for a SINGLE, 0.0001 but 1E-05). to_chars keeps it independent of the
// process locale.
std::string GeneralText(double v, int digits) {
  if (v == 0.0) return "0";  // also for -0
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buffer[40];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
  std::string out(buffer, end);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

}  // namespace

[[gnu::hot]] char* WriteDateTimeText(char* out, double serial) {
  const std::optional<DateParts> parts = SerialToParts(serial);
  if (!parts) return WriteText(out, "Invalid date");
  const bool isDayZero = parts->year == 1899 && parts->month == 12 && parts->day == 30;
  const bool isMidnight = parts->hour == 0 && parts->minute == 0 && parts->second == 0;
  if (!isDayZero) out = WriteDate(out, *parts);
  if (isDayZero || !isMidnight) {
    if (!isDayZero) *out++ = ' ';
    out = WriteTime(out, *parts);
  }
  return out;
}

[[gnu::hot]] char* WriteCurrencyText(char* out, std::int64_t units) {
  // Unsigned arithmetic, so that the most negative amount has a magnitude too.
  const std::uint64_t magnitude =
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  if (units < 0) *out++ = '-';
  out = WriteNumber(out, magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction == 0) return out;
  *out++ = '.';
  // The four decimals without their trailing zeros.
  int decimals = 4;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10) {
    out[i] = static_cast<char>('0' + fraction % 10);
  }
  return out + decimals;
}

std::string DateTimeText(double serial) {
  char text[kMaxDateTimeText];
  return std::string(text, WriteDateTimeText(text, serial));
}

std::string CurrencyText(std::int64_t units) {
  char text[kMaxCurrencyText];
  return std::string(text, WriteCurrencyText(text, units));
}

std::string GuidText(const Value::Bytes& bytes) {
  if (bytes.size() != 16) return "{invalid GUID}";
  // The first three groups are little-endian numbers, the last two plain bytes,
  // as the 16 bytes of a GUID are laid out in Jet's files.
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    const std::uint8_t b = bytes[static_cast<std::size_t>(kOrder[i])];
    out += kHex[b >> 4];
    out += kHex[b & 0x0f];
  }
  out += '}';
  return out;
}

std::string DoubleText(double v) { return GeneralText(v, 15); }

std::string SingleText(float v) { return GeneralText(double{v}, 7); }

std::string VariantText(const Value& value) {
  switch (value.type()) {
    case JetType::jetNull:
    case JetType::jetVariant:
      return std::string();
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return std::to_string(value.AsInteger());
    case JetType::jetCurrency:
      return CurrencyText(value.CurrencyUnits());
    case JetType::jetSingle:
      return SingleText(static_cast<float>(value.AsDouble()));
    case JetType::jetDouble:
      return DoubleText(value.AsDouble());
    case JetType::jetDateTime:
      return DateTimeText(value.AsDouble());
    case JetType::jetText:
    case JetType::jetMemo:
      return value.AsText();
    case JetType::jetBinary:
    case JetType::jetLongBinary: {
      const Value::Bytes& b = value.AsBytes();
      return std::string(b.begin(), b.end());
    }
    case JetType::jetGuid:
      return GuidText(value.AsBytes());
    case JetType::jetDecimal:
      return value.AsDecimal().Text();
  }
  return std::string();
}

}  // namespace engine
