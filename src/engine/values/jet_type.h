// JetType: the type of a column, of an expression and of every value the
// engine hands out, with the names and rules of the Jet engine.
//
// A COUNTER column is a jetLong column with the counter attribute (see
// catalog::Column); jetNull is the type of the Null literal, and jetVariant
// marks an expression whose type depends on the data (IIf with branches of
// different types): the value's own kind decides.
#pragma once

#include <string_view>

namespace engine {

enum class JetType {
  jetNull,
  jetBit,
  jetByte,
  jetShort,
  jetLong,
  jetCurrency,
  jetSingle,
  jetDouble,
  jetDateTime,
  jetText,
  jetMemo,
  jetBinary,
  jetLongBinary,
  jetGuid,
  jetVariant,
};

// The Jet name of the type as descriptions print it ("LONG", "TEXT", ...).
std::string_view JetTypeName(JetType type);

inline bool IsNumericType(JetType t) {
  return t == JetType::jetBit || t == JetType::jetByte || t == JetType::jetShort ||
         t == JetType::jetLong || t == JetType::jetCurrency || t == JetType::jetSingle ||
         t == JetType::jetDouble;
}
inline bool IsIntegerType(JetType t) {
  return t == JetType::jetBit || t == JetType::jetByte || t == JetType::jetShort ||
         t == JetType::jetLong;
}
inline bool IsTextType(JetType t) { return t == JetType::jetText || t == JetType::jetMemo; }
inline bool IsBinaryType(JetType t) {
  return t == JetType::jetBinary || t == JetType::jetLongBinary;
}

}  // namespace engine
