/*
 * Compares the display text of dates, currency amounts, GUIDs and whole Values with exact strings.
 * Three tests walk tables under SCOPED_TRACE, so that a failure names its row, and the GUID test
 * checks its two inputs directly. Dates, currency and GUIDs keep the same forms when they go
 * through VariantText.
 */
#include "engine/values/text_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/values/ole_date.h"

namespace engine {
namespace {

TEST(TextFormTest, DateTimeText) {
  struct Case {
    double serial;
    const char* text;
  };
  // Days count from 12/30/1899, and the fraction is the time of day even for negative serials:
  // -1.25 is day -1, 12/29/1899, at 0.25, 6:00 AM. Day 0 shows only the time; on other days
  // midnight shows only the date. 86399.7 seconds round to 86400, which carries into the next day.
  const Case cases[] = {
      {36540.0, "1/15/2000"},
      {0.4375, "10:30:00 AM"},
      {36540.0 + 22.5 / 24.0, "1/15/2000 10:30:00 PM"},
      {0.0, "12:00:00 AM"},
      {0.5, "12:00:00 PM"},
      {36540.0 + 0.5 / 24.0, "1/15/2000 12:30:00 AM"},
      {36540.0 + 13.0 / 24.0 + 5.0 / 1440.0 + 9.0 / 86400.0, "1/15/2000 1:05:09 PM"},
      {1.0, "12/31/1899"},
      {-1.25, "12/29/1899 6:00:00 AM"},
      {-0.75, "6:00:00 PM"},  // day 0, the fraction as the time of day
      {-657434.0, "1/1/0100"},
      {-36522.0, "1/1/1800"},
      {2958465.0 + 86399.0 / 86400.0, "12/31/9999 11:59:59 PM"},
      {36540.0 + 86399.7 / 86400.0, "1/16/2000"},
      {2958466.0, "Invalid date"},
      {std::numeric_limits<double>::quiet_NaN(), "Invalid date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(DateTimeText(c.serial), c.text);
  }
}

TEST(TextFormTest, CurrencyText) {
  struct Case {
    std::int64_t units;
    const char* text;
  };
  // Units are ten-thousandths, and trailing zeros are dropped. -1 has a whole part of 0, so the
  // sign cannot come from that part. The minimum has no positive counterpart in 64 bits, so plain
  // negation would overflow.
  const Case cases[] = {
      {125000, "12.5"},
      {0, "0"},
      {-32500, "-3.25"},
      {12345678, "1234.5678"},
      {1, "0.0001"},
      {-1, "-0.0001"},
      {10000000, "1000"},
      {1230, "0.123"},
      {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(CurrencyText(c.units), c.text);
  }
}

TEST(TextFormTest, GuidText) {
  // The first three groups print their bytes in reverse, 40 fc 29 6b as 6B29FC40; the last eight
  // bytes keep their order.
  const Value::Bytes bytes = {0x40, 0xfc, 0x29, 0x6b, 0x47, 0xca, 0x67, 0x10,
                              0xb3, 0x1d, 0x00, 0xdd, 0x01, 0x06, 0x62, 0xda};
  EXPECT_EQ(GuidText(bytes), "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
  EXPECT_EQ(GuidText({1, 2}), "{invalid GUID}");
}

TEST(TextFormTest, VariantTextOfEveryKind) {
  struct Case {
    Value value;
    const char* text;
  };
  // Doubles keep 15 significant digits and singles 7, so 16777216 as a single becomes
  // 1.677722E+07. For doubles, 1e15 already takes the exponent form, while 0.0001 does not and
  // 0.00001 does. Negative zero loses its sign.
  const Case cases[] = {
      {Value::Null(), ""},
      {Value::Bit(true), "-1"},
      {Value::Bit(false), "0"},
      {Value::Byte(200), "200"},
      {Value::Short(-32768), "-32768"},
      {Value::Long(-2147483647 - 1), "-2147483648"},
      {Value::Currency(125000), "12.5"},
      {Value::Double(0.1), "0.1"},
      {Value::Double(0.1 + 0.2), "0.3"},  // 15 significant digits
      {Value::Double(1.0 / 3.0), "0.333333333333333"},
      {Value::Double(2.0 / 3.0), "0.666666666666667"},
      {Value::Double(3.0), "3"},
      {Value::Double(-2.5), "-2.5"},
      {Value::Double(-0.0), "0"},
      {Value::Double(123456789012345.0), "123456789012345"},
      {Value::Double(1e15), "1E+15"},
      {Value::Double(1234567890123456.0), "1.23456789012346E+15"},
      {Value::Double(0.0001), "0.0001"},
      {Value::Double(0.00001), "1E-05"},
      {Value::Double(1.5e-7), "1.5E-07"},
      {Value::Double(-1e-300), "-1E-300"},
      {Value::Double(1.7976931348623157e308), "1.79769313486232E+308"},
      {Value::Single(0.1f), "0.1"},
      {Value::Single(1.0f / 3.0f), "0.3333333"},
      {Value::Single(1234567.0f), "1234567"},
      {Value::Single(16777216.0f), "1.677722E+07"},
      {Value::Single(3.5f), "3.5"},
      {Value::DateTime(36540.0), "1/15/2000"},
      {Value::Text("abc"), "abc"},
      {Value::Memo(""), ""},
      {Value::Binary({'h', 'i'}), "hi"},
      {Value::Guid(Value::Bytes(16, 0)), "{00000000-0000-0000-0000-000000000000}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VariantText(c.value), c.text);
  }
}

}  // namespace
}  // namespace engine
