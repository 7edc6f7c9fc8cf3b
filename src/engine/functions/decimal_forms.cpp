// The conversions of numbers to and from DECIMAL where the translated SQL
// gives two values one form (decimal_forms.h).
#include "engine/functions/decimal_forms.h"

#include <optional>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"
#include "engine/values/text_form.h"

namespace engine::functions {

namespace {

void ToDecimal(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  const Value value = args.Read(0);
  std::optional<Decimal> d = DecimalOf(value);
  if (!d && IsTextType(value.type()) && !ParseNumberText(value.AsText())) {
    return args.FailWith("Data type mismatch: the text " + Quoted(value.AsText()) +
                         " is no number to meet a DECIMAL.");
  }
  if (!d) {
    return args.FailWith("The value " + VariantText(value) + " is beyond the range of DECIMAL.");
  }
  SetResult(context, Value::Decimal(*d));
}

void DecimalAmount(sqlite3_context* context, int, sqlite3_value** argv) {
  const Value value = ReadValue(argv[0], JetType::jetDecimal);
  if (value.type() != JetType::jetDecimal) return sqlite3_result_value(context, argv[0]);
  sqlite3_result_double(context, value.AsDecimal().ToDouble());
}

const FunctionImpl kDecimalForms[] = {
    {.sqliteName = kToDecimal,
     .scalar = ToDecimal,
     .operatorName = "DECIMAL",
     .operatorWithTypes = true,
     .operatorArgCount = 2},
    {.sqliteName = kDecimalAmount,
     .scalar = DecimalAmount,
     .operatorName = "DECIMAL",
     .operatorArgCount = 1},
};

}  // namespace

std::span<const FunctionImpl> DecimalForms() { return kDecimalForms; }

}  // namespace engine::functions
