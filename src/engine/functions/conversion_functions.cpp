// Jet's conversion functions CStr, CInt, CLng, CSng, CDbl, CCur, CDec,
// CDate (and CVDate, the same), CBool, CByte and CVar. A Null argument gives Null;
// numbers round half to even into integer types (CInt(2.5) is 2); a text
// converts as the US locale reads it ("1,000", "$5"); a value outside the
// target's range and a text that does not convert fail naming the function.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/decimal.h"
#include "engine/values/locale_number.h"
#include "engine/values/sqlite_value.h"
#include "engine/values/text_form.h"

namespace engine::functions {

namespace {

// The argument as a number; "True" and "False" count as -1 and 0.
std::optional<double> NumberOrTruth(const FunctionArgs& args) {
  if (args.IsText(0)) {
    std::string_view text = args.TextView(0);
    if (!ParseLocaleNumberText(text)) {
      std::optional<bool> truth = args.Truth(0);
      if (!truth) return std::nullopt;
      return *truth ? -1.0 : 0.0;
    }
  }
  return args.Number(0);
}

template <std::int64_t low, std::int64_t high>
void ToInteger(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> x = NumberOrTruth(args);
  if (!x) return;
  double rounded = RoundHalfEven(*x);
  if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) {
    return args.Overflow();
  }
  sqlite3_result_int64(context, static_cast<std::int64_t>(rounded));
}

void CSng(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> x = NumberOrTruth(args);
  if (!x) return;
  const std::optional<float> single = RoundToSingle(*x);
  if (!single) return args.Overflow();
  sqlite3_result_double(context, static_cast<double>(*single));
}

void CDbl(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> x = NumberOrTruth(args);
  if (!x) return;
  ResultDouble(args, *x);
}

// CCur: rounded half to even to four decimals, within the range of CURRENCY;
// a CURRENCY as it is, a decimal text from its own digits (exact over the
// whole range). The answer is its count of ten-thousandths.
void CCur(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<std::int64_t> units;
  if (args.TypeOf(0) == JetType::jetCurrency) {
    const Value amount = args.Read(0);
    if (amount.type() == JetType::jetCurrency) units = amount.CurrencyUnits();
  } else if (std::optional<Decimal> exact =
                 args.IsText(0) ? Decimal::Parse(args.TextView(0)) : std::nullopt) {
    units = exact->ToCurrencyUnits();  // a decimal text from its digits, exactly
  } else {
    // A number as the Variant converts it: its double times 10000, rounded
    // half to even.
    std::optional<double> x = NumberOrTruth(args);
    if (!x) return;
    const double scaled = RoundHalfEven(*x * 10000.0);
    if (std::fabs(scaled) < 9223372036854775808.0) units = static_cast<std::int64_t>(scaled);
  }
  if (!units) return args.Overflow();
  sqlite3_result_int64(context, *units);
}

// CDec: a number as a DECIMAL, exactly from a decimal text, an integer or a
// CURRENCY, through 15 significant digits from a DOUBLE.
void CDec(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<Decimal> d;
  if (args.IsText(0)) {
    d = DecimalOf(Value::Text(std::string(args.TextView(0))));
    if (!d && !ParseNumberText(args.TextView(0))) {
      std::optional<double> x = NumberOrTruth(args);  // True and False, or the failure
      if (!x) return;
      d = Decimal::FromDouble(*x, 15);
    }
  } else {
    d = DecimalOf(args.Read(0));
  }
  if (!d) return args.Overflow();
  SetResult(context, Value::Decimal(*d));
}

void CBool(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<bool> truth = args.Truth(0);
  if (!truth) return;
  sqlite3_result_int(context, *truth ? -1 : 0);
}

// CDate: a date or number as that date serial; a text as the date it reads
// (or the serial it holds).
void CDate(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  if (args.IsText(0)) {
    std::string_view text = args.TextView(0);
    if (!ParseDateText(text)) {
      if (std::optional<double> number = ParseNumberText(text)) {
        if (*number >= kMinDateSerial && *number <= kMaxDateSerial) {
          return sqlite3_result_double(context, *number);
        }
      }
    }
  }
  std::optional<double> serial = args.Date(0);
  if (!serial) return;
  sqlite3_result_double(context, *serial);
}

// CVar: the value as it is; its type is the argument's.
void CVar(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_result_value(context, argv[0]);
}

void CStr(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  if (args.IsText(0)) return sqlite3_result_value(context, args.raw(0));
  ResultText(context, args.Text(0));
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

const FunctionImpl kConversionFunctions[] = {
    {"jet_cstr", CStr},
    {"jet_cint", ToInteger<-32768, 32767>},
    {"jet_clng", ToInteger<kInt32Min, kInt32Max>},
    {"jet_cbyte", ToInteger<0, 255>},
    {"jet_csng", CSng},
    {"jet_cdbl", CDbl},
    {"jet_ccur", CCur},
    {"jet_cdec", CDec},
    {"jet_cdate", CDate},
    {"jet_cvdate", CDate},
    {"jet_cvar", CVar},
    {"jet_cbool", CBool},
};

}  // namespace

std::span<const FunctionImpl> ConversionFunctions() { return kConversionFunctions; }

}  // namespace engine::functions
