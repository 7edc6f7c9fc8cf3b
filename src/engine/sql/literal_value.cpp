#include "engine/sql/literal_value.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/values/conversion.h"

namespace engine::sql {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Value> NumberValue(SqlTokenKind kind, std::string_view digits) {
  const char* end = digits.data() + digits.size();
  if (kind == SqlTokenKind::integerT) {
    std::int64_t value = 0;
    auto [last, error] = std::from_chars(digits.data(), end, value);
    if (error == std::errc() && last == end && value <= INT32_MAX) {
      return Value::Long(static_cast<std::int32_t>(value));
    }
  }
  double value = 0;
  auto [last, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc() || last != end) return std::nullopt;
  return Value::Double(value);
}

std::optional<Value> DateValue(std::string_view span) {
  std::optional<double> serial = ParseDateText(TrimSpaces(span.substr(1, span.size() - 2)));
  if (!serial) return std::nullopt;
  return Value::DateTime(*serial);
}

std::string StringText(std::string_view span) {
  std::string_view inner = span.substr(1, span.size() - 2);
  const char quote = span.front();
  std::string out;
  out.reserve(inner.size());
  // Copied in runs up to each doubled quote, whose second half is dropped.
  for (std::size_t at = inner.find(quote); at != std::string_view::npos; at = inner.find(quote)) {
    out.append(inner.substr(0, at + 1));
    inner.remove_prefix(std::min(at + 2, inner.size()));
  }
  out.append(inner);
  return out;
}

std::optional<Value> LiteralValue(SqlTokenKind kind, std::string_view span) {
  switch (kind) {
    case SqlTokenKind::integerT:
    case SqlTokenKind::realT:
      return NumberValue(kind, span);
    case SqlTokenKind::dateT:
      return DateValue(span);
    case SqlTokenKind::stringT:
      return Value::Text(StringText(span));
    default:
      return std::nullopt;
  }
}

Value SignedNumber(bool minus, const Value& number) {
  if (!minus) return number;
  return number.type() == JetType::jetLong
             ? Value::Long(static_cast<std::int32_t>(-number.AsInteger()))
             : Value::Double(-number.AsDouble());
}

}  // namespace engine::sql
