// IIf, Switch, Choose, IsNull, IsNumeric, IsDate and Nz. The chosen value
// passes through unchanged (its storage and so its kind). A Null condition
// counts as False. Note that SQLite evaluates every argument before the call.
#include <cstdint>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/locale_number.h"

namespace engine::functions {

namespace {

// A condition: Null is False; otherwise as Truth reads it (nullopt: reported).
std::optional<bool> Condition(const FunctionArgs& args, int i) {
  if (args.IsNull(i)) return false;
  return args.Truth(i);
}

void IIf(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<bool> condition = Condition(args, 0);
  if (!condition) return;
  sqlite3_result_value(context, args.raw(*condition ? 1 : 2));
}

// Switch(condition1, value1, ...): the value of the first true condition,
// Null when none is true.
void Switch(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.size() < 2 || args.size() % 2 != 0) {
    return args.Fail("the arguments must be pairs of a condition and a value");
  }
  for (int i = 0; i < args.size(); i += 2) {
    std::optional<bool> condition = Condition(args, i);
    if (!condition) return;
    if (*condition) return sqlite3_result_value(context, args.raw(i + 1));
  }
  sqlite3_result_null(context);
}

// Choose(index, choice1, ...): the choice at the index (rounded), Null when
// the index is Null or beyond the choices.
void Choose(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.size() < 2) return args.Fail("there is no choice to choose from");
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> index = args.Number(0);
  if (!index) return;
  double rounded = RoundHalfEven(*index);
  if (!(rounded >= 1 && rounded <= args.size() - 1)) return sqlite3_result_null(context);
  sqlite3_result_value(context, args.raw(static_cast<int>(rounded)));
}

void IsNull(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  sqlite3_result_int(context, args.IsNull(0) ? -1 : 0);
}

// IsNumeric: numbers and booleans are, dates are not, text when it reads as a number.
void IsNumeric(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  bool numeric = false;
  switch (sqlite3_value_type(args.raw(0))) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      numeric = args.TypeOf(0) != JetType::jetDateTime;
      break;
    case SQLITE_TEXT:
      numeric = ParseLocaleNumberText(args.TextView(0)).has_value();
      break;
    default:
      numeric = args.TypeOf(0) == JetType::jetDecimal;
      break;
  }
  sqlite3_result_int(context, numeric ? -1 : 0);
}

// IsDate: dates are, text when it reads as a date; numbers are not.
void IsDate(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  bool date = false;
  switch (sqlite3_value_type(args.raw(0))) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      date = args.TypeOf(0) == JetType::jetDateTime;
      break;
    case SQLITE_TEXT:
      date = ParseDateText(args.TextView(0)).has_value();
      break;
    default:
      break;
  }
  sqlite3_result_int(context, date ? -1 : 0);
}

// Nz(value[, replacement]): the value, or for Null the replacement; without
// one the empty text, as Nz answers within a query.
void Nz(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (!args.IsNull(0)) return sqlite3_result_value(context, args.raw(0));
  if (args.Has(1)) return sqlite3_result_value(context, args.raw(1));
  sqlite3_result_text(context, "", 0, SQLITE_STATIC);
}

const FunctionImpl kLogicFunctions[] = {
    {"jet_iif", IIf},       {"jet_switch", Switch},       {"jet_choose", Choose},
    {"jet_isnull", IsNull}, {"jet_isnumeric", IsNumeric}, {"jet_isdate", IsDate},
    {"jet_nz", Nz},
};

}  // namespace

std::span<const FunctionImpl> LogicFunctions() { return kLogicFunctions; }

}  // namespace engine::functions
