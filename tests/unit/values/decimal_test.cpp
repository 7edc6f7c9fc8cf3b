// Decimal: exact text, range and rounding at the edges of 96 bits and 28
// decimals, the arithmetic, and the storage key's order.
#include "engine/values/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string Shown(const std::optional<Decimal>& d) { return d ? d->Text() : "overflow"; }

std::optional<Decimal> D(const char* text) { return Decimal::Parse(text); }

TEST(DecimalTest, ParsesExactlyAndRoundsHalfToEvenBeyondWhatFits) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"12.3400", "12.3400"},
      {" -0.5 ", "-0.5"},
      {"+7", "7"},
      {"1.5E3", "1500"},
      {"15e-1", "1.5"},
      {"-0", "0"},
      {"-0.00", "0.00"},
      {".25", "0.25"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},  // 2^96 - 1
      {"79228162514264337593543950336", "overflow"},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      // 33.6 would need 2^96 as its coefficient: the decimal goes too.
      {"7922816251426433759354395033.55", "7922816251426433759354395034"},
      {"7922816251426433759354395033.45", "7922816251426433759354395033.4"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},  // 28 decimals
      {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
      {"1e-40", "0"},
      {"1e40", "overflow"},
      {"79228162514264337593543950335e0", "79228162514264337593543950335"},
      {"7922816251426433759354395034e1", "overflow"},
      {"99999999999999999999999999999999999999e56", "overflow"},
      {"340282366920938463463374607431768211456e56", "overflow"},  // 2^128, scaled
      {"1.2.3", "overflow"},
      {"", "overflow"},
      {"12a", "overflow"},
      {"E5", "overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Shown(D(c.text)), c.shown);
  }
}

TEST(DecimalTest, ConvertsFromAndToOtherNumbers) {
  EXPECT_EQ(Decimal::FromInteger(INT64_MIN).Text(), "-9223372036854775808");
  EXPECT_EQ(Decimal::FromCurrencyUnits(INT64_MAX).Text(), "922337203685477.5807");
  EXPECT_EQ(Shown(Decimal::FromDouble(0.1, 15)), "0.1");
  EXPECT_EQ(Shown(Decimal::FromDouble(1.0 / 3.0, 15)), "0.333333333333333");
  EXPECT_EQ(Shown(Decimal::FromDouble(static_cast<double>(0.1f), 7)), "0.1");
  EXPECT_EQ(Shown(Decimal::FromDouble(1e30, 15)), "overflow");
  EXPECT_EQ(D("-2.5")->ToDouble(), -2.5);
  EXPECT_EQ(D("922337203685477.5807")->ToCurrencyUnits(), INT64_MAX);
  EXPECT_EQ(D("-922337203685477.5808")->ToCurrencyUnits(), INT64_MIN);
  EXPECT_EQ(D("922337203685477.58075")->ToCurrencyUnits(), std::nullopt);
  EXPECT_EQ(D("0.00015")->ToCurrencyUnits(), 2);  // half to even
  EXPECT_EQ(D("1.005")->Rescaled(2)->Text(), "1.00");
  EXPECT_EQ(D("1.015")->Rescaled(2)->Text(), "1.02");
  EXPECT_EQ(D("1.5")->Rescaled(3)->Text(), "1.500");
  EXPECT_EQ(Shown(D("79228162514264337593543950335")->Rescaled(1)), "overflow");
  EXPECT_EQ(D("1.500")->Normalized().Text(), "1.5");
  EXPECT_EQ(D("123.45")->IntegerDigits(), 3);
  EXPECT_EQ(D("0.045")->IntegerDigits(), 0);
  EXPECT_EQ(D("123.45")->Digits(), 5);
}

TEST(DecimalTest, ArithmeticIsExactWhileItFitsAndOverflowsBeyond) {
  const Decimal max = *D("79228162514264337593543950335");
  const struct {
    std::optional<Decimal> result;
    const char* shown;
  } cases[] = {
      {Decimal::Add(*D("1.50"), *D("2.5")), "4.00"},
      {Decimal::Add(*D("-1.25"), *D("1.25")), "0.00"},
      {Decimal::Subtract(*D("1"), *D("0.0001")), "0.9999"},
      {Decimal::Add(max, *D("1")), "overflow"},
      {Decimal::Add(max, *D("-1")), "79228162514264337593543950334"},
      {Decimal::Add(*D("1"), *D("0.0000000000000000000000000001")),
       "1.0000000000000000000000000001"},
      // The sum needs 29 digits: its last decimal goes, rounded half to even.
      {Decimal::Add(*D("9999999999999999999999999999"), *D("0.5")),
       "10000000000000000000000000000"},
      {Decimal::Multiply(*D("1.5"), *D("-1.5")), "-2.25"},
      {Decimal::Multiply(max, *D("0.5")), "39614081257132168796771975168"},
      {Decimal::Multiply(max, *D("2")), "overflow"},
      {Decimal::Multiply(*D("0.00000000000001"), *D("0.00000000000001")),
       "0.0000000000000000000000000001"},
      {Decimal::Divide(*D("1"), *D("3")), "0.3333333333333333333333333333"},
      {Decimal::Divide(*D("2"), *D("3")), "0.6666666666666666666666666667"},
      {Decimal::Divide(*D("10"), *D("4")), "2.5"},
      {Decimal::Divide(*D("-6"), *D("0.02")), "-300"},
      {Decimal::Divide(max, *D("0.1")), "overflow"},
      {Decimal::Divide(*D("100000"), *D("3")), "33333.333333333333333333333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Shown(c.result), c.shown);
  }
}

TEST(DecimalTest, KeysOrderAsTheNumbersAndIgnoreTheScale) {
  const char* ordered[] = {"-79228162514264337593543950335",
                           "-922337203685477.5808",
                           "-1.5",
                           "-0.0000000000000000000000000001",
                           "0",
                           "0.0000000000000000000000000001",
                           "0.5",
                           "1",
                           "1.0000000000000000000000000001",
                           "2",
                           "79228162514264337593543950335"};
  std::vector<std::array<std::uint8_t, Decimal::kKeySize>> keys;
  for (const char* text : ordered) {
    SCOPED_TRACE(text);
    const Decimal d = *D(text);
    keys.push_back(d.Key());
    EXPECT_EQ(Shown(Decimal::FromKey(keys.back())), d.Normalized().Text());
    EXPECT_EQ(Compare(d, d), 0);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  EXPECT_EQ(D("1.50")->Key(), D("1.5")->Key());
  EXPECT_EQ(Compare(*D("1.50"), *D("1.5")), 0);
  EXPECT_EQ(Compare(*D("-2"), *D("1")), -1);
  EXPECT_EQ(Compare(*D("-2"), *D("-10")), 1);
  EXPECT_EQ(Decimal::FromKey(std::vector<std::uint8_t>(3, 0)), std::nullopt);
}

}  // namespace
}  // namespace engine
