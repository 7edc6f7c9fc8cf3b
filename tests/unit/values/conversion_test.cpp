#include "engine/values/conversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "describe_value.h"
#include "engine/values/utf8_text.h"

namespace engine {
namespace {

struct Case {
  Value value;
  JetType type;
  int size;
  std::string result;  // Describe of the stored value, or the refusal's description
};

std::string Store(const Value& value, JetType type, int size = 0, bool required = false) {
  const StoreTarget target{type, size, required, "f"};
  Result<Value> r = ConvertForStore(value, target);
  if (!r.ok()) {
    EXPECT_EQ(r.status().code(), StatusCode::constraintError);
    return r.status().description();
  }
  return Describe(r.value());
}

void Check(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(Describe(c->value) + " into " + std::string(JetTypeName(c->type)));
    EXPECT_EQ(Store(c->value, c->type, c->size), c->result);
  }
}

constexpr JetType kByte = JetType::jetByte, kShort = JetType::jetShort, kLong = JetType::jetLong,
                  kCurrency = JetType::jetCurrency, kSingle = JetType::jetSingle,
                  kDouble = JetType::jetDouble, kDate = JetType::jetDateTime,
                  kBit = JetType::jetBit, kText = JetType::jetText, kMemo = JetType::jetMemo,
                  kBinary = JetType::jetBinary, kLongBinary = JetType::jetLongBinary,
                  kGuid = JetType::jetGuid;

TEST(ConversionTest, IntegerFields) {
  const Case cases[] = {
      {Value::Long(255), kByte, 0, "BYTE 255"},
      {Value::Long(0), kByte, 0, "BYTE 0"},
      {Value::Long(256), kByte, 0, "The value 256 is out of range for field 'f' of type BYTE."},
      {Value::Long(-1), kByte, 0, "The value -1 is out of range for field 'f' of type BYTE."},
      {Value::Bit(true), kByte, 0, "The value -1 is out of range for field 'f' of type BYTE."},
      {Value::Double(255.5), kByte, 0,
       "The value 255.5 is out of range for field 'f' of type BYTE."},
      {Value::Double(254.5), kByte, 0, "BYTE 254"},
      {Value::Long(32767), kShort, 0, "SHORT 32767"},
      {Value::Long(-32768), kShort, 0, "SHORT -32768"},
      {Value::Long(70000), kShort, 0,
       "The value 70000 is out of range for field 'f' of type SHORT."},
      {Value::Long(-32769), kShort, 0,
       "The value -32769 is out of range for field 'f' of type SHORT."},
      {Value::Double(2147483647.0), kLong, 0, "LONG 2147483647"},
      {Value::Double(-2147483648.0), kLong, 0, "LONG -2147483648"},
      {Value::Double(2147483648.0), kLong, 0,
       "The value 2147483648 is out of range for field 'f' of type LONG."},
      {Value::Double(1e300), kLong, 0,
       "The value 1E+300 is out of range for field 'f' of type LONG."},
      {Value::Double(2.5), kLong, 0, "LONG 2"},  // half to even
      {Value::Double(3.5), kLong, 0, "LONG 4"},
      {Value::Double(-2.5), kLong, 0, "LONG -2"},
      {Value::Double(2.6), kLong, 0, "LONG 3"},
      {Value::Single(1.5f), kShort, 0, "SHORT 2"},
      {Value::Currency(25000), kLong, 0, "LONG 2"},  // 2.5
      {Value::Currency(35000), kLong, 0, "LONG 4"},
      {Value::Currency(-25001), kLong, 0, "LONG -3"},
      {Value::Currency(std::numeric_limits<std::int64_t>::max()), kLong, 0,
       "The value 922337203685477.5807 is out of range for field 'f' of type LONG."},
      {Value::DateTime(36526.75), kLong, 0, "LONG 36527"},  // a date as its serial
      {Value::Bit(true), kLong, 0, "LONG -1"},
      {Value::Text("12"), kLong, 0, "LONG 12"},
      {Value::Text(" 12 "), kLong, 0, "LONG 12"},
      {Value::Text("-3.5"), kLong, 0, "LONG -4"},
      {Value::Text("1e3"), kShort, 0, "SHORT 1000"},
      {Value::Text("&HFF"), kByte, 0, "BYTE 255"},
      {Value::Text("12abc"), kLong, 0,
       "The value '12abc' cannot be stored in field 'f' of type LONG."},
      {Value::Text("abc"), kLong, 0, "The value 'abc' cannot be stored in field 'f' of type LONG."},
      {Value::Text(""), kLong, 0, "The value '' cannot be stored in field 'f' of type LONG."},
      {Value::Text("1/15/2000"), kLong, 0,
       "The value '1/15/2000' cannot be stored in field 'f' of type LONG."},
      {Value::Text("70000"), kShort, 0,
       "The value '70000' is out of range for field 'f' of type SHORT."},
      {Value::Binary({1}), kLong, 0,
       "A binary value of 1 bytes cannot be stored in field 'f' of type LONG."},
      {Value::Guid(Value::Bytes(16, 0)), kLong, 0,
       "The value {00000000-0000-0000-0000-000000000000} cannot be stored in field 'f' of type "
       "LONG."},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(ConversionTest, CurrencyAndFloatingPointFields) {
  const Case cases[] = {
      {Value::Long(12), kCurrency, 0, "CURRENCY 120000"},
      {Value::Double(1234.5678), kCurrency, 0, "CURRENCY 12345678"},
      {Value::Double(0.00015), kCurrency, 0, "CURRENCY 2"},  // its decimal form, half to even
      {Value::Double(0.00025), kCurrency, 0, "CURRENCY 2"},
      {Value::Double(0.00005), kCurrency, 0, "CURRENCY 0"},
      {Value::Double(0.000051), kCurrency, 0, "CURRENCY 1"},
      {Value::Double(0.0000001), kCurrency, 0, "CURRENCY 0"},
      {Value::Double(-3.25), kCurrency, 0, "CURRENCY -32500"},
      {Value::Double(-0.00015), kCurrency, 0, "CURRENCY -2"},
      {Value::Text("12.5"), kCurrency, 0, "CURRENCY 125000"},
      {Value::Text("x"), kCurrency, 0,
       "The value 'x' cannot be stored in field 'f' of type CURRENCY."},
      {Value::Double(99999999999.9999), kCurrency, 0, "CURRENCY 999999999999999"},
      {Value::Double(922337203685477.0), kCurrency, 0, "CURRENCY 9223372036854770000"},
      {Value::Text("922337203685477.5807"), kCurrency, 0, "CURRENCY 9223372036854775807"},
      {Value::Double(1e15), kCurrency, 0,
       "The value 1E+15 is out of range for field 'f' of type CURRENCY."},
      {Value::Double(-1e300), kCurrency, 0,
       "The value -1E+300 is out of range for field 'f' of type CURRENCY."},
      {Value::Currency(-32500), kCurrency, 0, "CURRENCY -32500"},
      {Value::Long(16777217), kSingle, 0, "SINGLE 16777216"},  // rounded to single precision
      {Value::Double(0.1), kSingle, 0, "SINGLE 0.10000000149011612"},
      {Value::Double(3.5e38), kSingle, 0,
       "The value 3.5E+38 is out of range for field 'f' of type SINGLE."},
      {Value::Text("1e39"), kSingle, 0,
       "The value '1e39' is out of range for field 'f' of type SINGLE."},
      {Value::Currency(12345), kSingle, 0, "SINGLE 1.2345000505447388"},
      {Value::Text(" 1e3 "), kDouble, 0, "DOUBLE 1000"},
      {Value::Currency(12345678), kDouble, 0, "DOUBLE 1234.5678"},
      {Value::Single(0.1f), kDouble, 0, "DOUBLE 0.10000000149011612"},
      {Value::DateTime(-1.25), kDouble, 0, "DOUBLE -1.25"},
      {Value::Text("1e999"), kDouble, 0,
       "The value '1e999' is out of range for field 'f' of type DOUBLE."},
      {Value::Double(std::numeric_limits<double>::infinity()), kDouble, 0,
       "The value Infinity is out of range for field 'f' of type DOUBLE."},
      {Value::Text("1,5"), kDouble, 0,
       "The value '1,5' cannot be stored in field 'f' of type DOUBLE."},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(ConversionTest, DateTimeAndBitFields) {
  const Case cases[] = {
      {Value::Text("1/15/2000"), kDate, 0, "DATETIME 36540"},
      {Value::Text("1/15/2000 6:00 PM"), kDate, 0, "DATETIME 36540.75"},
      {Value::Text("12/29/1899 6:00"), kDate, 0, "DATETIME -1.25"},
      {Value::Text("2/30/2000"), kDate, 0,
       "The value '2/30/2000' cannot be stored in field 'f' of type DATETIME."},
      {Value::Text("36526"), kDate, 0,
       "The value '36526' cannot be stored in field 'f' of type DATETIME."},
      {Value::Long(36526), kDate, 0, "DATETIME 36526"},
      {Value::Double(-657434.0), kDate, 0, "DATETIME -657434"},
      {Value::Double(2958465.5), kDate, 0, "DATETIME 2958465.5"},
      {Value::Double(2958466.0), kDate, 0,
       "The value 2958466 is out of range for field 'f' of type DATETIME."},
      {Value::Double(-657435.0), kDate, 0,
       "The value -657435 is out of range for field 'f' of type DATETIME."},
      {Value::Currency(10000), kDate, 0, "DATETIME 1"},
      {Value::DateTime(5.5), kDate, 0, "DATETIME 5.5"},
      {Value::Binary({1}), kDate, 0,
       "A binary value of 1 bytes cannot be stored in field 'f' of type DATETIME."},
      {Value::Long(5), kBit, 0, "BIT -1"},
      {Value::Long(0), kBit, 0, "BIT 0"},
      {Value::Double(0.1), kBit, 0, "BIT -1"},
      {Value::Currency(0), kBit, 0, "BIT 0"},
      {Value::Currency(1), kBit, 0, "BIT -1"},
      {Value::Bit(true), kBit, 0, "BIT -1"},
      {Value::Text("True"), kBit, 0, "BIT -1"},
      {Value::Text(" yes "), kBit, 0, "BIT -1"},
      {Value::Text("ON"), kBit, 0, "BIT -1"},
      {Value::Text("false"), kBit, 0, "BIT 0"},
      {Value::Text("No"), kBit, 0, "BIT 0"},
      {Value::Text("off"), kBit, 0, "BIT 0"},
      {Value::Text("-1"), kBit, 0, "BIT -1"},
      {Value::Text("0"), kBit, 0, "BIT 0"},
      {Value::Text("maybe"), kBit, 0,
       "The value 'maybe' cannot be stored in field 'f' of type BIT."},
      {Value::Null(), kBit, 0, "BIT 0"},  // BIT is never Null
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(ConversionTest, TextFields) {
  const Case cases[] = {
      {Value::Text("0123456789"), kText, 10, "TEXT '0123456789'"},
      {Value::Text("0123456789x"), kText, 10,
       "The text for field 'f' is 11 characters long; field 'f' is TEXT(10)."},
      {Value::Text("ééééé"), kText, 5, "TEXT 'ééééé'"},  // characters, not bytes
      {Value::Text("\xE9\xE9\xE9\xE9\xE9\xE9"), kText, 5,
       "The text for field 'f' is 6 characters long; field 'f' is TEXT(5)."},
      {Value::Text(std::string(255, 'a')), kText, 0, "TEXT '" + std::string(255, 'a') + "'"},
      {Value::Text(std::string(256, 'a')), kText, 0,
       "The text for field 'f' is 256 characters long; field 'f' is TEXT(255)."},
      {Value::Memo(std::string(300, 'a')), kText, 300, "TEXT '" + std::string(300, 'a') + "'"},
      {Value::Long(-12), kText, 10, "TEXT '-12'"},
      {Value::Double(0.1), kText, 10, "TEXT '0.1'"},
      {Value::Double(1e15), kText, 10, "TEXT '1E+15'"},
      {Value::Single(0.1f), kText, 10, "TEXT '0.1'"},
      {Value::Currency(125000), kText, 10, "TEXT '12.5'"},
      {Value::Bit(true), kText, 10, "TEXT '-1'"},
      {Value::DateTime(36540.75), kText, 30, "TEXT '1/15/2000 6:00:00 PM'"},
      {Value::DateTime(36540.75), kText, 10,
       "The text for field 'f' is 20 characters long; field 'f' is TEXT(10)."},
      {Value::DateTime(1e10), kText, 30,
       "The date serial 10000000000 is out of range for field 'f' of type TEXT(30)."},
      {Value::Guid(Value::Bytes(16, 0x11)), kText, 38,
       "TEXT '{11111111-1111-1111-1111-111111111111}'"},
      {Value::Binary({'a'}), kText, 10,
       "A binary value of 1 bytes cannot be stored in field 'f' of type TEXT(10)."},
      {Value::Text(std::string(100000, 'm')), kMemo, 0, "MEMO '" + std::string(100000, 'm') + "'"},
      {Value::Long(7), kMemo, 0, "MEMO '7'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.value).substr(0, 60));
    EXPECT_EQ(Store(c.value, c.type, c.size), c.result);
  }
}

TEST(ConversionTest, BinaryAndGuidFields) {
  const std::string guidText = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";
  const char* guidBytes = "GUID 40fc296b47ca6710b31d00dd010662da";
  const Case cases[] = {
      {Value::Binary({1, 2, 3}), kBinary, 3, "BINARY 010203"},
      {Value::LongBinary({1, 2, 3, 4}), kBinary, 3,
       "The value for field 'f' is 4 bytes long; field 'f' is BINARY(3)."},
      {Value::Text("hi"), kBinary, 3, "BINARY 6869"},  // a text as its UTF-8 bytes
      {Value::Text("é"), kBinary, 1,
       "The value for field 'f' is 2 bytes long; field 'f' is BINARY(1)."},
      {Value::Binary(Value::Bytes(510, 0)), kBinary, 0, "BINARY " + std::string(1020, '0')},
      {Value::Long(1), kBinary, 4, "The value 1 cannot be stored in field 'f' of type BINARY(4)."},
      {Value::Binary({}), kLongBinary, 0, "LONGBINARY "},
      {Value::Text("abc"), kLongBinary, 0, "LONGBINARY 616263"},
      {Value::Double(1), kLongBinary, 0,
       "The value 1 cannot be stored in field 'f' of type LONGBINARY."},
      {Value::Text(guidText), kGuid, 0, guidBytes},
      {Value::Text("{guid " + guidText + "}"), kGuid, 0, guidBytes},
      {Value::Text("{GUID {6b29fc40-ca47-1067-b31d-00dd010662da}}"), kGuid, 0, guidBytes},
      {Value::Binary(Value::Bytes(16, 0xab)), kGuid, 0, "GUID abababababababababababababababab"},
      {Value::Binary(Value::Bytes(15, 0xab)), kGuid, 0,
       "A binary value of 15 bytes cannot be stored in field 'f' of type GUID."},
      {Value::Text("6B29FC40-CA47-1067-B31D-00DD010662DA"), kGuid, 0,
       "The value '6B29FC40-CA47-1067-B31D-00DD010662DA' cannot be stored in field 'f' of type "
       "GUID."},
      {Value::Text("{6B29FC40-CA47-1067-B31D-00DD010662DX}"), kGuid, 0,
       "The value '{6B29FC40-CA47-1067-B31D-00DD010662DX}' cannot be stored in field 'f' of type "
       "GUID."},
      {Value::Long(1), kGuid, 0, "The value 1 cannot be stored in field 'f' of type GUID."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.value).substr(0, 60));
    EXPECT_EQ(Store(c.value, c.type, c.size), c.result);
  }
}

TEST(ConversionTest, NullAndRequiredFields) {
  for (JetType type : {kByte, kLong, kCurrency, kDouble, kDate, kText, kMemo, kBinary, kGuid}) {
    SCOPED_TRACE(JetTypeName(type));
    EXPECT_EQ(Store(Value::Null(), type), "NULL");
    EXPECT_EQ(Store(Value::Null(), type, 0, true), "Field 'f' is required and cannot be Null.");
  }
  EXPECT_EQ(Store(Value::Null(), kBit, 0, true), "BIT 0");
}

TEST(ConversionTest, LongTextsAreShownShortInDescriptions) {
  EXPECT_EQ(
      Store(Value::Text(std::string(39, 'a') + "ééé"), kLong),
      "The value '" + std::string(39, 'a') + "...' cannot be stored in field 'f' of type LONG.");
}

TEST(ConversionTest, CharacterCount) {
  struct CountCase {
    const char* text;
    std::size_t count;
  };
  const CountCase cases[] = {
      {"", 0},
      {"abc", 3},
      {"é", 1},
      {"€", 1},
      {"\xF0\x9F\x98\x80", 1},  // U+1F600
      {"\xE9t\xE9", 3},         // Latin-1: a character per byte
      {"\xC3", 1},              // cut short
      {"\xE2\x82", 2},
      {"\xC0\x80", 2},          // overlong
      {"\xED\xA0\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\x80\xBF", 2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CharacterCount(c.text), c.count);
  }
}

}  // namespace
}  // namespace engine
