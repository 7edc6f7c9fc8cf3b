// FormatFieldValue: the text that stands for one field value in a query
// listing, chosen by the value's variant type code:
//   text as it is; BYTE, SHORT, LONG in decimal; SINGLE (widened) and DOUBLE
//   as printf's "%g"; TRUE or FALSE; dates and currency in the forms of
//   COleDateTime::Format and COleCurrency::Format; a DECIMAL as its exact
//   decimal text (no exponent, its scale of digits after the point, '-'
//   before a negative number: -12.3400); Null as the empty text;
//   an unfilled value as "nothing"; a byte array as "<<binary>>"; any other
//   type code as "?format".
// It reads the value, never changes it and never fails.
//
// The listing itself takes the same text straight from the engine's value
// (FieldValueText), without making a variant or a string of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "db/ole_variant.h"
#include "engine/values/value.h"

std::string FormatFieldValue(const COleVariant& value);

// Appends FormatFieldValue(value) to `line`, without a string of its own.
void AppendFieldValue(std::string& line, const COleVariant& value);

// The room that the text of any value takes when it is not text itself (a
// number, a date, a GUID, a marker).
inline constexpr std::size_t kFieldTextRoom = 40;

// The text of FormatFieldValue(value), and of FormatFieldValue(COleVariant
// (value)) for an engine value: a view of the value's own characters when it
// is text, else of the start of `room` (kFieldTextRoom characters), where
// the text was written. The view is valid while the value and `room` are.
std::string_view FieldValueText(const COleVariant& value, char* room);
std::string_view FieldValueText(const engine::Value& value, char* room);
