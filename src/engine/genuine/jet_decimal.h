// The DECIMAL field of a Jet 4 or ACE row, and the text its values travel in.
//
// The field is 17 bytes: a sign byte (0x80 for a negative number), then the
// coefficient as four little-endian 32-bit words, the most significant
// first; the column gives the scale. Its number is an engine::Decimal, whose
// 96 bits and 28 decimals hold every DECIMAL(p, s) that Jet allows. Between
// the reader, the working copy and the Jet 4 writer a value of a DECIMAL
// column travels as the number's exact plain text (Decimal::Text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/values/decimal.h"

namespace engine::genuine {

inline constexpr std::size_t kDecimalFieldSize = 17;

// The number in a field's bytes with the column's `scale`; nullopt when it is
// beyond any DECIMAL: a coefficient past 96 bits or a scale outside 0 to 28.
std::optional<Decimal> ReadJetDecimal(const std::uint8_t* bytes, int scale);

// Appends the field's bytes for `number`, whose scale is the column's.
void AppendJetDecimal(const Decimal& number, std::vector<std::uint8_t>& out);

// The number of a value of a DECIMAL(precision, scale) column, with `scale`
// decimals: the text must be plain ([sign] digits [. digits], no exponent
// and no blanks), with at most `scale` digits after the point and, given
// `scale` decimals, at most `precision` digits. nullopt for any other text.
std::optional<Decimal> ColumnDecimal(std::string_view text, int precision, int scale);

}  // namespace engine::genuine
