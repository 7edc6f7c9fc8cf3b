#include "engine/genuine/jet_decimal.h"

#include "engine/genuine/byte_view.h"

namespace engine::genuine {
namespace {

// The digits after the point of a plain decimal text; nullopt for a text
// that is not one.
std::optional<int> PlainDecimals(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool point = false, digit = false;
  int decimals = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (point) ++decimals;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return decimals;
}

}  // namespace

std::optional<Decimal> ReadJetDecimal(const std::uint8_t* bytes, int scale) {
  const std::uint32_t top = LittleEndian(bytes + 1, 4);
  if (top != 0 || scale < 0 || scale > Decimal::kMaxScale) return std::nullopt;
  const std::uint32_t high = LittleEndian(bytes + 5, 4);
  const std::uint64_t low =
      std::uint64_t{LittleEndian(bytes + 9, 4)} << 32 | LittleEndian(bytes + 13, 4);
  return Decimal::FromParts((bytes[0] & 0x80) != 0, high, low, scale);
}

void AppendJetDecimal(const Decimal& number, std::vector<std::uint8_t>& out) {
  out.push_back(number.negative() ? 0x80 : 0x00);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, number.high(), 4);
  AppendLittleEndian(out, number.low() >> 32, 4);
  AppendLittleEndian(out, number.low(), 4);
}

std::optional<Decimal> ColumnDecimal(std::string_view text, int precision, int scale) {
  if (precision > Decimal::kMaxPrecision || scale < 0 || scale > Decimal::kMaxScale)
    return std::nullopt;
  const std::optional<int> decimals = PlainDecimals(text);
  if (!decimals || *decimals > scale) return std::nullopt;
  std::optional<Decimal> number = Decimal::Parse(text);
  if (number) number = number->Rescaled(scale);
  if (!number || (!number->IsZero() && number->Digits() > precision)) return std::nullopt;
  return number;
}

}  // namespace engine::genuine
