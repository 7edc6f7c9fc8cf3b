// The SQLite functions that carry Jet's operators where SQLite's own differ
// (Null rules, True = -1, bitwise logic, rounding, errors). Registered by
// RegisterFunctions; the translator emits them by these names.
#pragma once

namespace engine::functions {

inline constexpr const char* kPower = "jet_pow";             // a ^ b
inline constexpr const char* kDivide = "jet_div";            // a / b, error on 0
inline constexpr const char* kIntegerDivide = "jet_intdiv";  // a \ b, operands rounded half to even
inline constexpr const char* kModulo = "jet_mod";            // a Mod b, same rounding, sign of a
inline constexpr const char* kConcat = "jet_concat";  // a & b, Null as "", Null & Null is Null
// jet_text(value, typeCode): the text form of a value of static JetType
// typeCode (its enumerator's number) as & joins it: 1/15/2000, 12.5, -1.
// The translator wraps each operand of & that is not of a text type in it.
inline constexpr const char* kText = "jet_text";
inline constexpr const char* kLike = "jet_like";  // jet_like(value, pattern): -1, 0 or Null
inline constexpr const char* kNot = "jet_not";    // bitwise on integers, Null rules
inline constexpr const char* kAnd = "jet_and";
inline constexpr const char* kOr = "jet_or";
inline constexpr const char* kXor = "jet_xor";
inline constexpr const char* kEqv = "jet_eqv";
inline constexpr const char* kImp = "jet_imp";

}  // namespace engine::functions
