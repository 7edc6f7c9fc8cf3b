// JsonValue: a JSON text parsed into a tree, for the designs that the
// catalog keeps as JSON (design_json.h).
//
// Numbers are integers only (what the designs hold); a fraction or exponent,
// like any text that is not JSON, fails to parse. Nesting is bounded, so a
// damaged text cannot exhaust the stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::catalog {

struct JsonValue {
  enum class Kind { null, boolean, integer, string, array, object };
  Kind kind = Kind::null;
  std::int64_t integer = 0;        // boolean: 0 or 1
  std::string text;                // string, as UTF-8 with its escapes resolved
  std::vector<JsonValue> items;    // array; object: the members' values
  std::vector<std::string> names;  // object: the members' names, in text order

  // The member of that name of an object, or nullptr.
  const JsonValue* Member(std::string_view name) const;
};

// The value of `text`, or nothing when it is not one JSON value of the kinds
// above (with blanks around it at most).
std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace engine::catalog
