// The values of Jet SQL's literal tokens, read from their text: the parser
// makes its literals with these, and so does the statement shape cache
// (insert_shapes.h) for the literals of a statement it does not parse, so
// that one literal text always gives one value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/sql/sql_lexer.h"
#include "engine/values/value.h"

namespace engine::sql {

// A number token's value (integerT or realT): an integer is a Long when it
// fits and a Double beyond; a real is a Double. nullopt when the number is
// beyond the range of a Double.
std::optional<Value> NumberValue(SqlTokenKind kind, std::string_view digits);

// A dateT token's value (the span includes the hashes); nullopt when it
// holds no date.
std::optional<Value> DateValue(std::string_view span);

// A stringT token's text (the span includes the quotes): a doubled quote
// stands for one.
std::string StringText(std::string_view span);

// The value of a literal token (integerT, realT, stringT or dateT) as the
// parser reads it; nullopt when NumberValue or DateValue refuse it, and for
// a token of any other kind.
std::optional<Value> LiteralValue(SqlTokenKind kind, std::string_view span);

// A sign before a number literal (a Long or a Double) folded into it: -5 is
// the literal -5.
Value SignedNumber(bool minus, const Value& number);

}  // namespace engine::sql
