// The text forms of values: how a value reads as text within expressions
// (Jet's Variant rules), and the US English forms in which the listing
// prints dates and currency.
#pragma once

#include <cstdint>
#include <string>

#include "engine/values/value.h"

namespace engine {

// 1/15/2000; 10:30:00 AM on day 0 (12/30/1899); 1/15/2000 10:30:00 PM;
// 12:00:00 AM for midnight of day 0. Four-digit years; dates before 1899 included.
std::string DateTimeText(double serial);

// Up to four decimals, no trailing zeros, no thousands separator, '-' before
// a negative amount: 12.5, 0, -3.25, 1234.5678. `units` is the amount * 10000.
std::string CurrencyText(std::int64_t units);

// {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx} for 16 GUID bytes.
std::string GuidText(const Value::Bytes& bytes);

// The value as text the way Jet's Variant converts it (&, CStr, a number
// stored into TEXT): integers in decimal, DOUBLE with up to 15 significant
// digits and SINGLE with up to 7, booleans as -1 and 0, dates and currency as
// above. Null gives the empty text.
std::string VariantText(const Value& value);

}  // namespace engine
