#include "engine/translate/value_forms.h"

#include "engine/functions/decimal_forms.h"
#include "engine/functions/operators.h"

namespace engine::translate {

std::string InForm(const std::string& sql, JetType from, JetType to, const std::string& kind) {
  if (from == JetType::jetNull) return sql;
  // A value whose type the data decides is read by its own kind where the
  // query gives it (a CURRENCY travels as ten-thousandths there too), else
  // by its storage class (the Sum of integers).
  const bool kinded = from == JetType::jetVariant && !kind.empty();
  if (kinded && to != JetType::jetDecimal) {
    return std::string(functions::kPlain) + "(" + sql + ", " + kind + ")";
  }
  if (from == to) return sql;
  if (to == JetType::jetDecimal &&
      (IsNumericType(from) || from == JetType::jetDateTime || from == JetType::jetVariant)) {
    return std::string(functions::kToDecimal) + "(" + sql + ", " +
           (kinded ? kind : std::to_string(static_cast<int>(from))) + ")";
  }
  if (from == JetType::jetDecimal) return std::string(functions::kDecimalAmount) + "(" + sql + ")";
  if (to == JetType::jetCurrency && IsIntegerType(from)) return "(" + sql + " * 10000)";
  if (from == JetType::jetCurrency && to != JetType::jetCurrency) return "(" + sql + " / 10000.0)";
  return sql;
}

JetType ComparisonForm(std::span<const JetType> types) {
  bool decimal = false;
  for (JetType type : types) decimal = decimal || type == JetType::jetDecimal;
  if (decimal) return JetType::jetDecimal;
  bool currency = false;
  bool exact = true;  // every type is CURRENCY, an integer or Null
  for (JetType type : types) {
    currency = currency || type == JetType::jetCurrency;
    exact =
        exact && (type == JetType::jetCurrency || IsIntegerType(type) || type == JetType::jetNull);
  }
  if (!currency) return JetType::jetVariant;
  return exact ? JetType::jetCurrency : JetType::jetDouble;
}

}  // namespace engine::translate
