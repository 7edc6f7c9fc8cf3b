// The DECIMAL field of a genuine row: the text a column's value must be in to
// be written, and the field's bytes both ways.
#include "engine/genuine/jet_decimal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Decimal;
using engine::genuine::AppendJetDecimal;
using engine::genuine::ColumnDecimal;
using engine::genuine::ReadJetDecimal;

TEST(JetDecimal, ColumnValueTextIsPlainAndFitsTheColumn) {
  struct Case {
    const char* text;
    int precision, scale;
    const char* number;  // "" when the text is refused
  };
  const Case cases[] = {
      {"12.3", 8, 2, "12.30"},
      {"-0.00", 5, 2, "0.00"},
      {"+5", 3, 0, "5"},
      {"5.", 3, 1, "5.0"},
      {".5", 3, 1, "0.5"},
      {"0.0000", 1, 4, "0.0000"},
      {"123456.7", 8, 2, "123456.70"},
      {"-9999999999999999999999.9999", 28, 4, "-9999999999999999999999.9999"},
      {"9999999999999999999999999999", 28, 0, "9999999999999999999999999999"},
      {"1.234", 8, 2, ""},                           // more decimals than the column's
      {"1234567.8", 8, 2, ""},                       // more digits than its precision
      {"99999999999999999999999999999", 28, 0, ""},  // beyond any DECIMAL
      {"1E3", 10, 0, ""},
      {" 1", 3, 0, ""},
      {"1 ", 3, 0, ""},
      {"", 3, 0, ""},
      {"-", 3, 0, ""},
      {".", 3, 0, ""},
      {"1.2.3", 5, 2, ""},
      {"1", 29, 0, ""},  // no DECIMAL has such a precision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Decimal> number = ColumnDecimal(c.text, c.precision, c.scale);
    EXPECT_EQ(number ? number->Text() : "", c.number);
  }
}

TEST(JetDecimal, FieldBytesRoundTripAndRefuseWhatNoDecimalHolds) {
  std::vector<std::uint8_t> bytes;
  AppendJetDecimal(*Decimal::Parse("-12.3400"), bytes);
  const std::vector<std::uint8_t> expected = {0x80, 0, 0, 0, 0,    0,    0,    0,   0,
                                              0,    0, 0, 0, 0x08, 0xE2, 0x01, 0x00};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ReadJetDecimal(bytes.data(), 4)->Text(), "-12.3400");

  bytes.clear();
  const Decimal largest = *Decimal::Parse("79228162514264337593543950335");  // 2^96 - 1
  AppendJetDecimal(largest, bytes);
  EXPECT_EQ(ReadJetDecimal(bytes.data(), 0), largest);
  EXPECT_FALSE(ReadJetDecimal(bytes.data(), 29));  // a scale beyond 28
  bytes[4] = 0x01;                                 // a coefficient past 96 bits
  EXPECT_FALSE(ReadJetDecimal(bytes.data(), 0));
}

}  // namespace
