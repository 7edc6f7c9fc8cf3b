// Jet's number functions, and Partition, which names the range of a number.
// A Null argument gives Null; numeric text counts
// as its number; other text, and an argument outside the function's domain
// (Sqr of a negative number, Log of zero), fail naming the function.
// Int, Fix, Abs and Round keep the kind of their argument: an integer stays
// an integer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::functions {

namespace {

using Maybe = std::optional<std::int64_t>;

std::string Shown(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return buffer;
}

// Applies `integer` to an integer argument, `currency` to the count of
// ten-thousandths of a CURRENCY, `decimal` to a DECIMAL and `real` to any
// other number, the result
// of the same kind; an integer whose result does not fit 64 bits (Abs of the
// least one) goes the real way, a CURRENCY beyond its range overflows.
template <typename IntegerOp, typename CurrencyOp, typename DecimalOp, typename RealOp>
void KeepKind(sqlite3_context* context, int argc, sqlite3_value** argv, IntegerOp integer,
              CurrencyOp currency, DecimalOp decimal, RealOp real) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  if (args.TypeOf(0) == JetType::jetDecimal) {
    const Value value = args.Read(0);
    if (value.type() == JetType::jetDecimal) {
      std::optional<Decimal> result = decimal(value.AsDecimal());
      if (!result) return args.Overflow();
      return SetResult(context, Value::Decimal(*result));
    }
  }
  if (sqlite3_value_type(args.raw(0)) == SQLITE_INTEGER) {
    const std::int64_t stored = sqlite3_value_int64(args.raw(0));
    if (args.TypeOf(0) == JetType::jetCurrency) {
      std::optional<std::int64_t> units = currency(stored);
      if (!units) return args.Overflow();
      return sqlite3_result_int64(context, *units);
    }
    std::optional<std::int64_t> result = integer(stored);
    if (result) return sqlite3_result_int64(context, *result);
  }
  std::optional<double> x = args.Number(0);
  if (!x) return;
  ResultDouble(args, real(*x));
}

Maybe Same(std::int64_t x) { return x; }
Maybe Magnitude(std::int64_t x) {
  if (x == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
  return x < 0 ? -x : x;
}

constexpr std::int64_t kUnitsPerWhole = 10000;

// Currency units to whole amounts: down (Int) or toward zero (Fix).
Maybe FloorUnits(std::int64_t units) {
  std::int64_t whole = units / kUnitsPerWhole;
  if (units % kUnitsPerWhole < 0) --whole;
  std::int64_t result = 0;
  if (__builtin_mul_overflow(whole, kUnitsPerWhole, &result)) return std::nullopt;
  return result;
}
Maybe TruncateUnits(std::int64_t units) { return units / kUnitsPerWhole * kUnitsPerWhole; }

std::optional<Decimal> FloorDecimal(const Decimal& d) {
  const Decimal whole = d.Truncated();
  if (!d.negative() || Compare(whole, d) == 0) return whole;
  return Decimal::Subtract(whole, Decimal::FromInteger(1));
}
std::optional<Decimal> TruncateDecimal(const Decimal& d) { return d.Truncated(); }
std::optional<Decimal> DecimalMagnitude(const Decimal& d) { return d.negative() ? d.Negated() : d; }

void Int(sqlite3_context* c, int n, sqlite3_value** v) {
  KeepKind(c, n, v, Same, FloorUnits, FloorDecimal, [](double x) { return std::floor(x); });
}
void Fix(sqlite3_context* c, int n, sqlite3_value** v) {
  KeepKind(c, n, v, Same, TruncateUnits, TruncateDecimal, [](double x) { return std::trunc(x); });
}
void Abs(sqlite3_context* c, int n, sqlite3_value** v) {
  KeepKind(c, n, v, Magnitude, Magnitude, DecimalMagnitude, [](double x) { return std::fabs(x); });
}

// Currency units rounded half to even at `decimals` places (0 to 3).
Maybe RoundUnits(std::int64_t units, int decimals) {
  std::int64_t step = 1;
  for (int i = decimals; i < 4; ++i) step *= 10;
  const std::int64_t steps = DivideHalfEven(units, step);
  std::int64_t result = 0;
  if (__builtin_mul_overflow(steps, step, &result)) return std::nullopt;
  return result;
}

// Rounds half to even at `decimals` places. The scaled number is seldom
// exact in binary (2.675 is 2.67499999...), so a scaled fraction within a
// few units of the last place of one half counts as a half: Round(2.675, 2)
// is 2.68, as the decimal digits say.
double RoundDecimals(double x, int decimals) {
  double scale = std::pow(10.0, decimals);
  double scaled = x * scale;
  if (!std::isfinite(scaled)) return x;
  double floor = std::floor(scaled);
  double fraction = scaled - floor;
  double tolerance = 1e-12 * std::fmax(1.0, std::fabs(scaled));
  double rounded = 0;
  if (std::fabs(fraction - 0.5) <= tolerance) {
    rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  } else {
    rounded = std::round(scaled);
  }
  return rounded / scale;
}

void Round(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  int decimals = 0;
  if (args.Has(1)) {
    if (args.IsNull(1)) return args.Fail("the number of decimal places is Null");
    std::optional<std::int64_t> given = args.Integer(1, "the number of decimal places", 0, 308);
    if (!given) return;
    decimals = static_cast<int>(*given);
  }
  if (args.IsNull(0)) return sqlite3_result_null(context);
  if (const Value value = args.Read(0); value.type() == JetType::jetDecimal) {
    const Decimal& d = value.AsDecimal();
    if (decimals >= d.scale()) return SetResult(context, value);
    return SetResult(context, Value::Decimal(*d.Rescaled(decimals)));  // fewer digits fit
  }
  if (sqlite3_value_type(args.raw(0)) == SQLITE_INTEGER) {
    if (args.TypeOf(0) != JetType::jetCurrency || decimals >= 4) {
      return sqlite3_result_value(context, args.raw(0));
    }
    std::optional<std::int64_t> units = RoundUnits(sqlite3_value_int64(args.raw(0)), decimals);
    if (!units) return args.Overflow();
    return sqlite3_result_int64(context, *units);
  }
  std::optional<double> x = args.Number(0);
  if (!x) return;
  ResultDouble(args, decimals > 15 ? *x : RoundDecimals(*x, decimals));
}

void Sgn(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> x = args.Number(0);
  if (!x) return;
  sqlite3_result_int(context, (*x > 0) - (*x < 0));
}

// A function of one real; `domain` (when given) names what the argument
// must be.
void Real(sqlite3_context* context, int argc, sqlite3_value** argv, double (*f)(double),
          bool (*inDomain)(double) = nullptr, const char* domain = nullptr) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> x = args.Number(0);
  if (!x) return;
  if (inDomain != nullptr && !inDomain(*x)) {
    return args.Fail("the number " + Shown(*x) + " is " + domain);
  }
  ResultDouble(args, f(*x));
}

template <double (*f)(double)>
void Plain(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Real(context, argc, argv, f);
}

double Sqrt(double x) { return std::sqrt(x); }
double Exp(double x) { return std::exp(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Atan(double x) { return std::atan(x); }

void Sqr(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Real(
      context, argc, argv, Sqrt, [](double x) { return x >= 0; }, "negative");
}

void Logarithm(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Real(
      context, argc, argv, Log, [](double x) { return x > 0; }, "not positive");
}

// Rnd([n]): the next number of Jet's generator (a 24-bit linear
// congruential sequence, the same on every connection until reseeded), in
// [0, 1). n < 0 reseeds from n, so that Rnd(-1) is always the same number;
// n = 0 repeats the last number; n > 0 or no argument gives the next one.
void Rnd(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  FunctionState& state = args.state();
  float n = 1;
  if (args.Has(0)) {
    if (args.IsNull(0)) return sqlite3_result_null(context);
    std::optional<double> given = args.Number(0);
    if (!given) return;
    n = static_cast<float>(*given);
  }
  if (n < 0) {
    auto bits = std::bit_cast<std::uint32_t>(n);
    state.randomSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
  }
  if (n != 0) state.randomSeed = (state.randomSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  float value = static_cast<float>(state.randomSeed) / 16777216.0f;
  sqlite3_result_double(context, static_cast<double>(value));
}

std::string PaddedTo(std::size_t width, const std::string& text) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Partition(number, start, stop, interval): which of the ranges of
// `interval` numbers from `start` to `stop` holds `number`, as
// "lower:upper"; below start ":start-1", beyond stop "stop+1:". Both sides
// are padded with leading blanks to the width of stop + 1 (or of start - 1
// when wider), so that the ranges sort as text in their order. The
// arguments are LONGs; start must not be negative, stop must lie above
// start and interval must be at least 1.
void Partition(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.AnyNull()) return sqlite3_result_null(context);
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  Maybe number = args.Integer(0, "the number", kMin, kMax);
  if (!number) return;
  Maybe start = args.Integer(1, "the start", 0, kMax);
  if (!start) return;
  Maybe stop = args.Integer(2, "the stop", 0, kMax);
  if (!stop) return;
  if (*stop <= *start) {
    return args.Fail("the stop " + std::to_string(*stop) + " is not above the start " +
                     std::to_string(*start));
  }
  Maybe interval = args.Integer(3, "the interval", 1, kMax);
  if (!interval) return;
  std::string lower;
  std::string upper;
  if (*number < *start) {
    upper = std::to_string(*start - 1);
  } else if (*number > *stop) {
    lower = std::to_string(*stop + 1);
  } else {
    std::int64_t first = *start + (*number - *start) / *interval * *interval;
    lower = std::to_string(first);
    upper = std::to_string(std::min(first + *interval - 1, *stop));
  }
  std::size_t width = std::max(std::to_string(*stop + 1).size(), std::to_string(*start - 1).size());
  ResultText(context, PaddedTo(width, lower) + ":" + PaddedTo(width, upper));
}

const FunctionImpl kMathFunctions[] = {
    {"jet_int", Int},
    {"jet_fix", Fix},
    {"jet_abs", Abs},
    {"jet_round", Round},
    {"jet_sgn", Sgn},
    {"jet_sqr", Sqr},
    {"jet_exp", Plain<Exp>},
    {"jet_log", Logarithm},
    {"jet_sin", Plain<Sin>},
    {"jet_cos", Plain<Cos>},
    {"jet_tan", Plain<Tan>},
    {"jet_atn", Plain<Atan>},
    {.sqliteName = "jet_rnd", .scalar = Rnd, .deterministic = false},
    {"jet_partition", Partition},
};

}  // namespace

std::span<const FunctionImpl> MathFunctions() { return kMathFunctions; }

}  // namespace engine::functions
