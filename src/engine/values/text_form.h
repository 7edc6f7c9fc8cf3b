// The text forms of values: how a value reads as text within expressions
// (Jet's Variant rules), and the US English forms in which the listing
// prints dates and currency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/values/value.h"

namespace engine {

// 1/15/2000; 10:30:00 AM on day 0 (12/30/1899); 1/15/2000 10:30:00 PM;
// 12:00:00 AM for midnight of day 0. Four-digit years (1/1/0100); dates before
// 1899 included; the time to the nearest second. A serial that is no valid
// date (outside 1/1/100 to 12/31/9999, not finite) gives "Invalid date".
std::string DateTimeText(double serial);

// Up to four decimals, no trailing zeros, no thousands separator, '-' before
// a negative amount: 12.5, 0, -3.25, 1234.5678. `units` is the amount * 10000.
std::string CurrencyText(std::int64_t units);

// DateTimeText and CurrencyText written at `out`, which has room for the
// longest text (kMaxDateTimeText, kMaxCurrencyText characters; no
// terminating zero is written); answer the end of what was written. For
// callers that put many values into one buffer, such as a listing.
inline constexpr std::size_t kMaxDateTimeText = 22;  // 12/31/9999 11:59:59 PM
inline constexpr std::size_t kMaxCurrencyText = 21;  // -922337203685477.5808
char* WriteDateTimeText(char* out, double serial);
char* WriteCurrencyText(char* out, std::int64_t units);

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in upper-case hex for 16 GUID bytes
// laid out as Jet keeps them (the first three groups little-endian);
// "{invalid GUID}" for any other number of bytes.
std::string GuidText(const Value::Bytes& bytes);

// A DOUBLE with up to 15 significant digits, a SINGLE with up to 7, trailing
// zeros dropped, in E notation (1E+15, 1.5E-07) when the decimal exponent is
// below -4 or reaches the number of digits, as Jet's Variant writes them.
std::string DoubleText(double v);
std::string SingleText(float v);

// The value as text the way Jet's Variant converts it (&, CStr, a number
// stored into TEXT): integers in decimal, DOUBLE with up to 15 significant
// digits and SINGLE with up to 7 (DoubleText, SingleText), booleans as -1
// and 0 (Jet's True is the number -1 in expressions, so "-1", not "True"),
// dates and currency as above, a DECIMAL as its exact text with its scale of
// decimals (Decimal::Text: -12.3400), a GUID as GuidText, BINARY and
// LONGBINARY as their bytes unchanged. Null gives the empty text.
std::string VariantText(const Value& value);

}  // namespace engine
