// Conversions of values with Jet's rules: to a field's type on store, and
// between kinds within expressions.
#pragma once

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
};

// The value converted to the field's type (a numeric text into a number
// field, a fraction rounded half to even into an integer field, a date text
// or number into DATETIME, numbers and dates into TEXT in their text form,
// nonzero to True and Null to False for BIT). Fails with a constraintError
// naming the field and its type when the value does not convert, is out of
// range, is too long, or is Null for a required field.
Result<Value> ConvertForStore(const Value& value, const StoreTarget& target);

// A date text in the US forms (1/15/2000, 1/15/2000 10:30:00 PM, 2000-01-15,
// 15-Jan-2000, 10:30, ...; two-digit years 00-29 are 2000-2029, 30-99
// 1930-1999) as a date serial; nullopt when the text is no date.
std::optional<double> ParseDateText(std::string_view text);

// A numeric text ("12", " -3.5", "1e3", "&H1F") as a double; nullopt when not numeric.
std::optional<double> ParseNumberText(std::string_view text);

// Rounds half to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

}  // namespace engine
