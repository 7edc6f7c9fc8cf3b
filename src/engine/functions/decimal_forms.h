// The SQLite functions by which a number meets a DECIMAL in the translated
// SQL (translate/value_forms.h): a DECIMAL travels as its storage key, so a
// number compared with one, or chosen beside one, becomes one, and a DECIMAL
// that a function reads as a plain number becomes its DOUBLE. Registered by
// RegisterFunctions; the translator emits them by these names.
#pragma once

namespace engine::functions {

// jet_to_decimal(x, typeX): a number (of static type code typeX) as a
// DECIMAL; "The value ... is beyond the range of DECIMAL." when it does not fit.
inline constexpr const char* kToDecimal = "jet_to_decimal";
// jet_decimal_amount(x): a DECIMAL as the nearest DOUBLE.
inline constexpr const char* kDecimalAmount = "jet_decimal_amount";

}  // namespace engine::functions
