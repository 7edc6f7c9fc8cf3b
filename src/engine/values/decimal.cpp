#include "engine/values/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// An unsigned integer of 256 bits in little-endian 32-bit limbs: room for a
// 96-bit coefficient times 10^28 (190 bits) and the product of two
// coefficients (192 bits).
class Wide {
 public:
  static constexpr std::size_t kLimbs = 8;

  Wide() = default;
  explicit Wide(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  }

  std::uint32_t limb(std::size_t i) const { return limbs_[i]; }
  void set_limb(std::size_t i, std::uint32_t v) { limbs_[i] = v; }

  bool IsZero() const {
    return std::all_of(limbs_.begin(), limbs_.end(), [](std::uint32_t l) { return l == 0; });
  }
  // True when the number needs no more than `limbs` limbs.
  bool FitsIn(std::size_t limbs) const {
    for (std::size_t i = limbs; i < kLimbs; ++i) {
      if (limbs_[i] != 0) return false;
    }
    return true;
  }

  void MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  void AddSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < kLimbs && carry != 0; ++i) {
      const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }
  // Divides in place; answers the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (std::size_t i = kLimbs; i-- > 0;) {
      const std::uint64_t part = rest << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      rest = part % divisor;
    }
    return static_cast<std::uint32_t>(rest);
  }
  void MultiplyByPowerOfTen(int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplySmall(1000000000u);
    for (; exponent > 0; --exponent) MultiplySmall(10u);
  }

  friend Wide operator+(const Wide& a, const Wide& b) {
    Wide sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint64_t s = std::uint64_t{a.limbs_[i]} + b.limbs_[i] + carry;
      sum.limbs_[i] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
    return sum;
  }
  // a - b for a >= b.
  friend Wide operator-(const Wide& a, const Wide& b) {
    Wide difference;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      std::int64_t d = std::int64_t{a.limbs_[i]} - b.limbs_[i] - borrow;
      borrow = d < 0 ? 1 : 0;
      if (d < 0) d += std::int64_t{1} << 32;
      difference.limbs_[i] = static_cast<std::uint32_t>(d);
    }
    return difference;
  }
  // The product of two numbers whose limbs together fit.
  friend Wide operator*(const Wide& a, const Wide& b) {
    Wide product;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; i + j < kLimbs; ++j) {
        const std::uint64_t p =
            std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
        product.limbs_[i + j] = static_cast<std::uint32_t>(p);
        carry = p >> 32;
      }
    }
    return product;
  }
  friend int Compare(const Wide& a, const Wide& b) {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  bool IsOdd() const { return (limbs_[0] & 1u) != 0; }

 private:
  std::array<std::uint32_t, kLimbs> limbs_{};
};

// a / b and a % b for b > 0, by binary long division.
std::pair<Wide, Wide> DivideWide(const Wide& a, const Wide& b) {
  Wide quotient;
  Wide rest;
  for (std::size_t bit = Wide::kLimbs * 32; bit-- > 0;) {
    rest = rest + rest;
    if ((a.limb(bit / 32) >> (bit % 32) & 1u) != 0) rest.AddSmall(1);
    if (Compare(rest, b) >= 0) {
      rest = rest - b;
      quotient.set_limb(bit / 32, quotient.limb(bit / 32) | (1u << (bit % 32)));
    }
  }
  return {quotient, rest};
}

// How a dropped part compares with one half of the last kept digit.
enum class Dropped { none, belowHalf, half, aboveHalf };

Dropped DroppedPart(std::uint32_t digit, bool restNonZero) {
  if (digit == 0 && !restNonZero) return Dropped::none;
  if (digit < 5) return Dropped::belowHalf;
  if (digit > 5) return Dropped::aboveHalf;
  return restNonZero ? Dropped::aboveHalf : Dropped::half;
}

bool RoundsUp(Dropped dropped, const Wide& kept) {
  return dropped == Dropped::aboveHalf || (dropped == Dropped::half && kept.IsOdd());
}

constexpr std::size_t kCoefficientLimbs = 3;  // 96 bits

}  // namespace

struct Decimal::Parts {
  bool negative = false;
  Wide coefficient;
  int scale = 0;
  Dropped dropped = Dropped::none;  // what was left out of the coefficient already
};

namespace {

// Drops decimals (rounding half to even) while `parts` has more than 28 of
// them or more than 96 bits of coefficient; false when the whole part does
// not fit even so.
template <typename Parts>
bool Fit(Parts& parts) {
  // A negative scale becomes zeros of the coefficient, which then has no
  // decimal to give up: beyond 96 bits it overflows (and is never carried
  // past the room of a Wide).
  for (; parts.scale < 0; ++parts.scale) {
    if (!parts.coefficient.FitsIn(kCoefficientLimbs)) return false;
    parts.coefficient.MultiplySmall(10u);
  }
  while (parts.scale > 0 &&
         (parts.scale > Decimal::kMaxScale || !parts.coefficient.FitsIn(kCoefficientLimbs))) {
    const bool restNonZero = parts.dropped != Dropped::none;
    parts.dropped = DroppedPart(parts.coefficient.DivideSmall(10u), restNonZero);
    --parts.scale;
  }
  if (RoundsUp(parts.dropped, parts.coefficient)) {
    parts.coefficient.AddSmall(1);
    parts.dropped = Dropped::none;
    if (!parts.coefficient.FitsIn(kCoefficientLimbs) && parts.scale > 0) return Fit(parts);
  }
  parts.dropped = Dropped::none;
  return parts.coefficient.FitsIn(kCoefficientLimbs);
}

std::string DigitsOf(Wide w) {
  if (w.IsZero()) return "0";
  std::string digits;
  while (!w.IsZero()) digits += static_cast<char>('0' + w.DivideSmall(10u));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Decimal> Decimal::Make(Parts parts) {
  if (!Fit(parts)) return std::nullopt;
  Decimal d;
  for (std::size_t i = 0; i < kCoefficientLimbs; ++i) d.coefficient_[i] = parts.coefficient.limb(i);
  d.scale_ = parts.scale;
  d.negative_ = parts.negative && !parts.coefficient.IsZero();
  return d;
}

Decimal::Parts Decimal::Aligned(int scale) const {
  Parts parts;
  parts.negative = negative_;
  for (std::size_t i = 0; i < kCoefficientLimbs; ++i)
    parts.coefficient.set_limb(i, coefficient_[i]);
  parts.coefficient.MultiplyByPowerOfTen(scale - scale_);
  parts.scale = scale;
  return parts;
}

// ---- Making one ---------------------------------------------------------------

Decimal Decimal::FromInteger(std::int64_t value) {
  Decimal d;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  d.negative_ = value < 0;
  d.coefficient_ = {static_cast<std::uint32_t>(magnitude),
                    static_cast<std::uint32_t>(magnitude >> 32), 0};
  return d;
}

Decimal Decimal::FromCurrencyUnits(std::int64_t units) {
  Decimal d = FromInteger(units);
  d.scale_ = 4;
  return d;
}

Decimal Decimal::FromParts(bool negative, std::uint32_t high, std::uint64_t low, int scale) {
  Decimal d;
  d.coefficient_ = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32), high};
  d.scale_ = std::clamp(scale, 0, kMaxScale);
  d.negative_ = negative && !d.IsZero();
  return d;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  Parts parts;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  int digits = 0;
  int fraction = 0;  // digits kept after the point
  bool point = false;
  bool droppedNonZero = false;  // a digit after the first dropped one is not 0
  std::uint32_t firstDropped = 0;
  bool anyDropped = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    ++digits;
    const auto digit = static_cast<std::uint32_t>(c - '0');
    if (parts.coefficient.FitsIn(kCoefficientLimbs + 1)) {
      parts.coefficient.MultiplySmall(10u);
      parts.coefficient.AddSmall(digit);
      if (point) ++fraction;
    } else if (!point) {
      return std::nullopt;  // a whole part far beyond any range
    } else if (!anyDropped) {
      anyDropped = true;
      firstDropped = digit;
    } else {
      droppedNonZero = droppedNonZero || digit != 0;
    }
  }
  if (digits == 0) return std::nullopt;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    const std::size_t start = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < 1000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == start) return std::nullopt;
    if (minus) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (anyDropped) parts.dropped = DroppedPart(firstDropped, droppedNonZero);
  parts.scale = fraction - exponent;
  if (parts.coefficient.IsZero()) {  // 0.00 keeps its decimals, as any number does
    Decimal zero;
    zero.scale_ = std::clamp(parts.scale, 0, kMaxScale);
    return zero;
  }
  if (parts.scale < -2 * kMaxScale) return std::nullopt;  // far beyond the range
  if (parts.scale > 4 * kMaxScale) return Decimal();      // far below the smallest decimal
  std::optional<Decimal> made = Make(parts);
  if (made && made->IsZero()) return Decimal();
  return made;
}

std::optional<Decimal> Decimal::FromDouble(double value, int digits) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[48];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, digits - 1);
  std::optional<Decimal> parsed =
      Parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  if (!parsed) return std::nullopt;
  return parsed->Normalized();
}

std::optional<Decimal> Decimal::FromKey(std::span<const std::uint8_t> key) {
  if (key.size() != kKeySize) return std::nullopt;
  Wide w;
  for (std::size_t i = 0; i < kKeySize; ++i) {
    std::uint8_t byte = key[i];
    if (i == 0) byte ^= 0x80;
    const std::size_t bit = (kKeySize - 1 - i) * 8;
    w.set_limb(bit / 32, w.limb(bit / 32) | (std::uint32_t{byte} << (bit % 32)));
  }
  Parts parts;
  parts.negative = (key[0] & 0x80) == 0;
  if (parts.negative) {
    // The magnitude of a 192-bit two's complement number: 2^192 - w.
    Wide all;
    for (std::size_t i = 0; i < kKeySize / 4; ++i) all.set_limb(i, 0xFFFFFFFFu);
    w = all - w;
    w.AddSmall(1);
  }
  parts.coefficient = w;
  parts.scale = kMaxScale;
  // Trailing zeros go first, so that a key of any number fits again.
  while (parts.scale > 0 && !parts.coefficient.IsZero()) {
    Wide divided = parts.coefficient;
    if (divided.DivideSmall(10u) != 0) break;
    parts.coefficient = divided;
    --parts.scale;
  }
  if (parts.coefficient.IsZero()) return Decimal();
  if (!parts.coefficient.FitsIn(kCoefficientLimbs)) return std::nullopt;
  return Make(parts);
}

// ---- Reading one --------------------------------------------------------------

bool Decimal::IsZero() const {
  return coefficient_[0] == 0 && coefficient_[1] == 0 && coefficient_[2] == 0;
}

int Decimal::Digits() const {
  if (IsZero()) return 1;
  Wide w;
  for (std::size_t i = 0; i < kCoefficientLimbs; ++i) w.set_limb(i, coefficient_[i]);
  return static_cast<int>(DigitsOf(w).size());
}

int Decimal::IntegerDigits() const { return std::max(0, Digits() - scale_); }

std::string Decimal::Text() const {
  Wide w;
  for (std::size_t i = 0; i < kCoefficientLimbs; ++i) w.set_limb(i, coefficient_[i]);
  std::string digits = DigitsOf(w);
  const auto scale = static_cast<std::size_t>(scale_);
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
  if (scale > 0) digits.insert(digits.size() - scale, ".");
  return negative_ ? "-" + digits : digits;
}

double Decimal::ToDouble() const {
  const std::string text = Text();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<std::int64_t> Decimal::ToCurrencyUnits() const {
  std::optional<Decimal> four = Rescaled(4);
  if (!four || four->coefficient_[2] != 0) return std::nullopt;
  const std::uint64_t magnitude = four->low();
  const std::uint64_t limit = std::uint64_t{1} << 63;
  if (magnitude > limit || (magnitude == limit && !four->negative_)) return std::nullopt;
  if (!four->negative_) return static_cast<std::int64_t>(magnitude);
  return magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

// ---- Changing one -------------------------------------------------------------

std::optional<Decimal> Decimal::Rescaled(int scale) const {
  if (scale >= scale_) {
    Decimal d = *this;
    Parts parts = Aligned(scale);
    if (!parts.coefficient.FitsIn(kCoefficientLimbs)) return std::nullopt;
    for (std::size_t i = 0; i < kCoefficientLimbs; ++i)
      d.coefficient_[i] = parts.coefficient.limb(i);
    d.scale_ = scale;
    return d;
  }
  Parts parts = Aligned(scale_);
  while (parts.scale > scale) {
    const bool restNonZero = parts.dropped != Dropped::none;
    parts.dropped = DroppedPart(parts.coefficient.DivideSmall(10u), restNonZero);
    --parts.scale;
  }
  return Make(parts);
}

Decimal Decimal::Normalized() const {
  Decimal d = *this;
  while (d.scale_ > 0) {
    std::optional<Decimal> fewer = d.Rescaled(d.scale_ - 1);
    if (!fewer || Compare(*fewer, d) != 0) break;
    d = *fewer;
  }
  return d;
}

Decimal Decimal::Truncated() const {
  Parts parts = Aligned(scale_);
  for (; parts.scale > 0; --parts.scale) parts.coefficient.DivideSmall(10u);
  return *Make(parts);  // fewer digits always fit
}

Decimal Decimal::Negated() const {
  Decimal d = *this;
  d.negative_ = !negative_ && !IsZero();
  return d;
}

std::optional<Decimal> Decimal::Add(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  Parts x = a.Aligned(scale);
  Parts y = b.Aligned(scale);
  if (x.negative == y.negative) {
    x.coefficient = x.coefficient + y.coefficient;
    return Make(x);
  }
  if (Compare(x.coefficient, y.coefficient) >= 0) {
    x.coefficient = x.coefficient - y.coefficient;
    return Make(x);
  }
  y.coefficient = y.coefficient - x.coefficient;
  return Make(y);
}

std::optional<Decimal> Decimal::Subtract(const Decimal& a, const Decimal& b) {
  return Add(a, b.Negated());
}

std::optional<Decimal> Decimal::Multiply(const Decimal& a, const Decimal& b) {
  Parts x = a.Aligned(a.scale_);
  Parts y = b.Aligned(b.scale_);
  Parts product;
  product.negative = a.negative_ != b.negative_;
  product.coefficient = x.coefficient * y.coefficient;
  product.scale = a.scale_ + b.scale_;
  return Make(product);
}

std::optional<Decimal> Decimal::Divide(const Decimal& a, const Decimal& b) {
  const Wide divisor = b.Aligned(b.scale_).coefficient;
  auto [quotient, rest] = DivideWide(a.Aligned(a.scale_).coefficient, divisor);
  Parts parts;
  parts.negative = a.negative_ != b.negative_;
  parts.scale = a.scale_ - b.scale_;
  // Further digits while the remainder is not zero and one more digit fits
  // (a negative scale must reach zero in any case).
  while (!rest.IsZero() || parts.scale < 0) {
    Wide next = quotient;
    next.MultiplySmall(10u);
    next.AddSmall(9);
    if (parts.scale >= 0 && (parts.scale >= kMaxScale || !next.FitsIn(kCoefficientLimbs))) break;
    rest.MultiplySmall(10u);
    std::uint32_t digit = 0;
    while (Compare(rest, divisor) >= 0) {
      rest = rest - divisor;
      ++digit;
    }
    quotient.MultiplySmall(10u);
    quotient.AddSmall(digit);
    ++parts.scale;
  }
  // The rest against half the divisor decides the rounding.
  Wide twice = rest + rest;
  const int order = Compare(twice, divisor);
  parts.dropped = rest.IsZero() ? Dropped::none
                  : order < 0   ? Dropped::belowHalf
                  : order == 0  ? Dropped::half
                                : Dropped::aboveHalf;
  parts.coefficient = quotient;
  return Make(parts);
}

int Compare(const Decimal& a, const Decimal& b) {
  if (a.IsZero() && b.IsZero()) return 0;
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
  const int scale = std::max(a.scale_, b.scale_);
  const int magnitude = Compare(a.Aligned(scale).coefficient, b.Aligned(scale).coefficient);
  return a.negative_ ? -magnitude : magnitude;
}

std::array<std::uint8_t, Decimal::kKeySize> Decimal::Key() const {
  Wide w = Aligned(kMaxScale).coefficient;
  if (negative_) {
    Wide all;
    for (std::size_t i = 0; i < kKeySize / 4; ++i) all.set_limb(i, 0xFFFFFFFFu);
    w = all - w;
    w.AddSmall(1);
  }
  std::array<std::uint8_t, kKeySize> key{};
  for (std::size_t i = 0; i < kKeySize; ++i) {
    const std::size_t bit = (kKeySize - 1 - i) * 8;
    key[i] = static_cast<std::uint8_t>(w.limb(bit / 32) >> (bit % 32));
  }
  key[0] ^= 0x80;
  return key;
}

}  // namespace engine
