// Conversions of values with Jet's rules: to a field's type on store, and
// between kinds within expressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/status.h"
#include "engine/values/value.h"

namespace engine {

// What a stored value must become.
struct StoreTarget {
  JetType type = JetType::jetLong;
  int size = 0;            // TEXT(n): at most n characters; BINARY(n): at most n bytes
  bool required = false;   // Null refused
  std::string_view field;  // for descriptions
  int precision = 0;       // DECIMAL(precision, scale): at most `precision` digits,
  int scale = 0;           // `scale` of them after the point
};

// The value converted to the field's type (a numeric text into a number
// field, a fraction rounded half to even into an integer field, a date text
// or number into DATETIME, numbers and dates into TEXT in their text form,
// nonzero to True and Null to False for BIT). Fails with a constraintError
// naming the field and its type when the value does not convert, is out of
// range, is too long, or is Null for a required field:
//   The value 'abc' cannot be stored in field 'a' of type LONG.
//   The value 70000 is out of range for field 's' of type SHORT.
//   The text for field 'b' is 12 characters long; field 'b' is TEXT(10).
//   The value for field 'b' is 12 bytes long; field 'b' is BINARY(10).
//   The value 1234.5 is out of range for field 'd' of type DECIMAL(5,2).
//   Field 'a' is required and cannot be Null.
// Also refused: a BINARY or LONGBINARY value into TEXT or MEMO. A value
// stored into DECIMAL(p, s) is rounded half to even to s decimals (a text
// from its own digits, a DOUBLE through its 15 significant digits) and must
// then have at most p - s digits before the point.
// TEXT with size 0 is TEXT(255); BINARY with size 0 is BINARY(510). A text
// stored into BINARY or LONGBINARY is stored as its UTF-8 bytes; BIT also
// takes the texts True, False, Yes, No, On and Off in any case.
Result<Value> ConvertForStore(const Value& value, const StoreTarget& target);

// A date text in the US forms (1/15/2000, 1/15/2000 10:30:00 PM, 2000-01-15,
// 15-Jan-2000, 10:30, ...; two-digit years 00-29 are 2000-2029, 30-99
// 1930-1999) as a date serial; nullopt when the text is no date.
std::optional<double> ParseDateText(std::string_view text);

// A numeric text ("12", " -3.5", "1e3", "&H1F") as a double; nullopt when not numeric.
std::optional<double> ParseNumberText(std::string_view text);

// Rounds half to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// dividend / divisor rounded half to even, exactly, for divisor > 0: how a
// count of ten-thousandths becomes fewer decimals or a mean.
std::int64_t DivideHalfEven(std::int64_t dividend, std::int64_t divisor);

// The number rounded to single precision (to nearest, ties to even, as the
// conversion of the value's text to a SINGLE rounds it); nullopt when it is
// not finite or rounds beyond the largest finite SINGLE. So 3.4028235E+38,
// the shortest text of the largest SINGLE, gives that SINGLE; a number too
// small for the smallest subnormal SINGLE gives zero.
std::optional<float> RoundToSingle(double x);

// The 16 bytes of a GUID written as {guid {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}}
// or {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx} (hex digits in either case, blanks
// around allowed), laid out as GuidText reads them; nullopt for any other text.
std::optional<Value::Bytes> ParseGuidText(std::string_view text);

// A number as a Decimal, exactly where it can be: integers, CURRENCY and
// decimal text from their digits, a DOUBLE (and a date's serial) through 15
// significant digits, a SINGLE through 7; nullopt for what is no number and
// for a number beyond the range of DECIMAL.
std::optional<Decimal> DecimalOf(const Value& value);

// A DECIMAL with `scale` decimals, its field's (zeros added, or rounded half
// to even when it has more); unchanged for scale -1, for any other value and
// where the coefficient would not fit.
Value WithDecimalScale(Value value, int scale);

// A CURRENCY amount as units (the amount * 10000), rounded half to even at
// the fourth decimal of the number's shortest decimal form, so that 0.00015
// gives 2 although the double lies just below it; nullopt when the number is
// not finite or the amount is beyond +-922337203685477.5807.
std::optional<std::int64_t> CurrencyUnitsOf(double amount);

}  // namespace engine
