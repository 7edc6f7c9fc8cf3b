#include "engine/values/conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/values/date_text.h"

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

Result<Value> ConvertForStore(const Value& value, const StoreTarget&) { return value; }

}  // namespace engine
