// Decimal: an exact decimal number as Jet 4's DECIMAL fields and the
// Variant's Decimal hold one: a sign, an unsigned 96-bit coefficient and a
// scale of 0 to 28, the number being coefficient / 10^scale. The scale is
// part of the value (1.50 has scale 2 and lists so) but not of its worth:
// 1.50 and 1.5 compare equal and have one storage key.
//
// Every operation is exact while its result fits; a result with more digits
// than 96 bits or 28 decimals hold is rounded half to even at its last
// decimal that fits, and one whose whole part does not fit is an overflow
// (nullopt), never a wrapped or cut number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Decimal {
 public:
  static constexpr int kMaxScale = 28;
  // The most digits a DECIMAL field may have (its precision).
  static constexpr int kMaxPrecision = 28;
  // The size of a storage key.
  static constexpr std::size_t kKeySize = 24;
  // The longest Text: a sign, 29 digits (or "0." and 28) and a point.
  static constexpr std::size_t kMaxTextLength = 31;

  Decimal() = default;  // 0

  static Decimal FromInteger(std::int64_t value);
  // A CURRENCY's count of ten-thousandths, as the number with scale 4.
  static Decimal FromCurrencyUnits(std::int64_t units);
  // [sign] digits [. digits] [E [sign] digits] with blanks around, as VBA's
  // CDec reads text; nullopt for any other text and beyond the range.
  static std::optional<Decimal> Parse(std::string_view text);
  // A floating-point number through its `digits` significant decimal digits
  // (15 for a DOUBLE, 7 for a SINGLE, as the Variant converts them), without
  // trailing zeros; nullopt when it is not finite or beyond the range.
  static std::optional<Decimal> FromDouble(double value, int digits);
  // The number of the OLE DECIMAL parts (a scale beyond 28 counts as 28).
  static Decimal FromParts(bool negative, std::uint32_t high, std::uint64_t low, int scale);
  // The number of a storage key (see Key); nullopt for bytes that are no key.
  static std::optional<Decimal> FromKey(std::span<const std::uint8_t> key);

  bool negative() const { return negative_; }
  int scale() const { return scale_; }
  bool IsZero() const;
  // The OLE DECIMAL parts of the coefficient.
  std::uint32_t high() const { return coefficient_[2]; }
  std::uint64_t low() const {
    return std::uint64_t{coefficient_[1]} << 32 | std::uint64_t{coefficient_[0]};
  }

  // Digits before the point (0 for a number below 1), and in the whole
  // coefficient.
  int IntegerDigits() const;
  int Digits() const;

  // The plain decimal text: no exponent, `scale` digits after the point, '-'
  // before a negative number: -12.3400, 0.5, 7.
  std::string Text() const;
  // The nearest double.
  double ToDouble() const;
  // As a CURRENCY: rounded half to even to four decimals; nullopt beyond
  // +-922337203685477.5807.
  std::optional<std::int64_t> ToCurrencyUnits() const;

  // The same number with `scale` decimals: rounded half to even to fewer,
  // zeros added for more; nullopt when the coefficient no longer fits.
  std::optional<Decimal> Rescaled(int scale) const;
  // Without trailing zeros after the point.
  Decimal Normalized() const;
  // The whole part (toward zero), with scale 0.
  Decimal Truncated() const;
  Decimal Negated() const;

  static std::optional<Decimal> Add(const Decimal& a, const Decimal& b);
  static std::optional<Decimal> Subtract(const Decimal& a, const Decimal& b);
  static std::optional<Decimal> Multiply(const Decimal& a, const Decimal& b);
  // The quotient to as many digits as fit (28 decimals at most); `b` must not
  // be zero.
  static std::optional<Decimal> Divide(const Decimal& a, const Decimal& b);

  // -1, 0 or 1 as a is below, equal to or above b, whatever their scales.
  friend int Compare(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) = default;  // same scale too

  // The storage key: kKeySize bytes that order as the numbers do when
  // compared byte by byte (memcmp, as SQLite compares blobs), equal for equal
  // numbers of any scale: the number times 10^28 as a 192-bit two's
  // complement integer, big-endian, its sign bit flipped.
  std::array<std::uint8_t, kKeySize> Key() const;

 private:
  using Coefficient = std::array<std::uint32_t, 3>;  // little-endian 32-bit limbs
  struct Parts;  // a number being built, with room for more digits (decimal.cpp)

  // The number of `parts` brought into range; nullopt when it does not fit.
  static std::optional<Decimal> Make(Parts parts);
  // The coefficient scaled up to `scale` decimals (at least the number's).
  Parts Aligned(int scale) const;

  bool negative_ = false;
  int scale_ = 0;
  Coefficient coefficient_{};
};

}  // namespace engine
