// CurrencyUnitsOf: a double's amount as CURRENCY units, the fourth decimal of
// its shortest decimal form rounded half to even. The table pins edge values;
// the sweep checks doubles at and around whole units against the same
// rounding done in decimal arithmetic on the shortest form.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/values/conversion.h"
#include "engine/values/decimal.h"

namespace engine {
namespace {

std::string Shown(std::optional<std::int64_t> units) {
  return units ? std::to_string(*units) : "none";
}

TEST(CurrencyUnitsTest, EdgeValues) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double amount;
    std::string units;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.25, "12500"},
      {-1.25, "-12500"},
      {0.1, "1000"},
      {0.3, "3000"},
      {0.00005, "0"},  // halves: to the even unit
      {0.00015, "2"},
      {0.00025, "2"},
      {0.00035, "4"},
      {-0.00015, "-2"},
      {-0.00025, "-2"},
      {0.000051, "1"},
      {123456.78905, "1234567890"},
      {123456.78915, "1234567892"},
      {1.23456789012345678, "12346"},
      {0.1 + 0.2, "3000"},
      {1e-5, "0"},
      {4.9999e-5, "0"},
      {1.5e-4, "2"},
      {1e-320, "0"},  // subnormal
      {-1e-320, "0"},
      {68719476735.9999, "687194767359999"},  // beside 2^36
      {68719476736.0, "687194767360000"},
      {68719476736.0001, "687194767360001"},
      {-68719476735.9999, "-687194767359999"},
      {99999999999.9999, "999999999999999"},
      {1e14 + 0.5, "1000000000000005000"},
      {922337203685477.0, "9223372036854770000"},
      {922337203685477.5, "9223372036854775000"},
      {-922337203685477.5, "-9223372036854775000"},
      {922337203685477.625, "none"},  // beyond the largest amount
      {-922337203685477.625, "none"},
      {922337203685478.0, "none"},
      {1e15, "none"},
      {-1e300, "none"},
      {kInfinity, "none"},
      {-kInfinity, "none"},
      {std::numeric_limits<double>::quiet_NaN(), "none"},
      {std::numeric_limits<double>::max(), "none"},
      {std::numeric_limits<double>::denorm_min(), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Shown(CurrencyUnitsOf(c.amount)), c.units);
  }
}

// The shortest fixed form, rounded to four decimals by Decimal.
constexpr double kHuge = 1e300;

std::optional<std::int64_t> DecimalUnitsOf(double amount) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed).ptr;
  const std::optional<Decimal> exact = Decimal::Parse(std::string_view(text, end));
  if (!exact) return std::nullopt;
  return exact->ToCurrencyUnits();
}

TEST(CurrencyUnitsTest, AgreesWithDecimalRoundingAroundWholeUnits) {
  std::mt19937_64 random(16);
  for (int i = 0; i < 200000; ++i) {
    // Whole units of every size, and a few ulps beside them.
    const int digits = 1 + static_cast<int>(random() % 18);
    const auto scale = static_cast<std::uint64_t>(std::pow(10.0, digits));
    const auto units = static_cast<double>(random() % scale);
    double amount = (i % 2 == 0 ? units : -units) / 10000.0;
    for (int step = static_cast<int>(random() % 5) - 2; step != 0; step += step < 0 ? 1 : -1) {
      amount = std::nextafter(amount, step < 0 ? -kHuge : kHuge);
    }
    if (std::fabs(amount) < 1e-6) continue;  // beyond Decimal's 28 decimals
    SCOPED_TRACE(amount);
    ASSERT_EQ(Shown(CurrencyUnitsOf(amount)), Shown(DecimalUnitsOf(amount)));
  }
}

}  // namespace
}  // namespace engine
