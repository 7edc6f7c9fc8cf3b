// Jet's aggregates. Null values are skipped (First and Last excepted: they
// give the value of the first and last row as the rows arrive, Null
// included). Over no values Count gives 0 and the others Null; Var and StDev
// need two values, VarP and StDevP one. A text that is no number fails Sum,
// Avg and the statistics naming the aggregate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::functions {

namespace {

// a + b into *sum; false when the sum does not fit.
bool Add(std::int64_t a, std::int64_t b, std::int64_t* sum) {
  if ((b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) ||
      (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b)) {
    return false;
  }
  *sum = a + b;
  return true;
}

template <typename State>
State* StateOf(sqlite3_context* context, bool create) {
  // SQLite zero-fills the state on first use; every State here is trivial.
  return static_cast<State*>(sqlite3_aggregate_context(context, create ? sizeof(State) : 0));
}

struct CountState {
  std::int64_t count;
};

void CountStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* state = StateOf<CountState>(context, true);
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  if (argc == 0 || sqlite3_value_type(argv[0]) != SQLITE_NULL) ++state->count;
}

void CountFinal(sqlite3_context* context) {
  auto* state = StateOf<CountState>(context, false);
  sqlite3_result_int64(context, state == nullptr ? 0 : state->count);
}

// A double sum with Neumaier's compensation, so that adding many values
// keeps the accuracy of the values (SQLite's aggregate state is only 8-byte
// aligned, which rules out long double).
struct CompensatedSum {
  double sum;
  double compensation;
};

void AddTo(CompensatedSum& total, double x) {
  double t = total.sum + x;
  if (std::fabs(total.sum) >= std::fabs(x)) {
    total.compensation += (total.sum - t) + x;
  } else {
    total.compensation += (x - t) + total.sum;
  }
  total.sum = t;
}

double ValueOf(const CompensatedSum& total) { return total.sum + total.compensation; }

// Sum and Avg: integers add exactly while they fit in 64 bits, currency as
// its count of ten-thousandths (beyond the range of CURRENCY: an overflow),
// everything else as a compensated double.
struct SumState {
  std::int64_t count;
  std::int64_t integerSum;
  std::int64_t currencyUnits;
  CompensatedSum realSum;
  Decimal decimalSum;  // zero-filled memory is the Decimal 0
  bool anyReal;
  bool currency;
  bool decimal;
  bool integer;
};

bool AddToSum(sqlite3_context* context, int argc, sqlite3_value** argv, SumState* state) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return true;
  ++state->count;
  const JetType type = args.TypeOf(0);
  if (type == JetType::jetDecimal) {
    state->decimal = true;
    const Value value = args.Read(0);
    std::optional<Decimal> x = DecimalOf(value);
    std::optional<Decimal> sum = x ? Decimal::Add(state->decimalSum, *x) : std::nullopt;
    if (!sum) {
      args.Overflow();
      return false;
    }
    state->decimalSum = *sum;
    return true;
  }
  if (type == JetType::jetCurrency) {
    state->currency = true;
    const Value amount = args.Read(0);
    if (amount.type() != JetType::jetCurrency ||
        !Add(state->currencyUnits, amount.CurrencyUnits(), &state->currencyUnits)) {
      args.Overflow();
      return false;
    }
    return true;
  }
  if (sqlite3_value_type(args.raw(0)) == SQLITE_INTEGER) {
    state->integer = true;
    std::int64_t x = sqlite3_value_int64(args.raw(0));
    if (!Add(state->integerSum, x, &state->integerSum)) {
      AddTo(state->realSum, static_cast<double>(x));
      state->anyReal = true;
    }
    return true;
  }
  std::optional<double> x = args.Number(0);
  if (!x) return false;
  AddTo(state->realSum, *x);
  state->anyReal = true;
  // A total beyond DOUBLE's range fails here, before infinities make it
  // Null.
  if (!std::isfinite(state->realSum.sum) || !std::isfinite(ValueOf(state->realSum))) {
    args.Overflow();
    return false;
  }
  return true;
}

void SumStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* state = StateOf<SumState>(context, true);
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  AddToSum(context, argc, argv, state);
}

double RealTotal(const SumState& state) {
  CompensatedSum total = state.realSum;
  AddTo(total, static_cast<double>(state.integerSum));
  AddTo(total, static_cast<double>(state.currencyUnits) / 10000.0);
  return ValueOf(total);
}

// The total of the values summed, of the type Jet's Variant addition gives
// their kinds (which differ only where the type is the data's: Sum(Nz(c, 0))):
// DECIMAL when one is a DECIMAL, else DOUBLE when one is a real number, else
// CURRENCY when one is a CURRENCY, else LONG while it fits in 32 bits and
// DOUBLE beyond; each exact where its type is. nullopt when it overflows.
std::optional<Value> TotalOf(const SumState& state) {
  if (state.decimal) {
    std::optional<Decimal> total = state.decimalSum;
    if (state.integer) total = Decimal::Add(*total, Decimal::FromInteger(state.integerSum));
    if (total && state.currency) {
      total = Decimal::Add(*total, Decimal::FromCurrencyUnits(state.currencyUnits));
    }
    if (total && state.anyReal) {
      std::optional<Decimal> real = Decimal::FromDouble(ValueOf(state.realSum), 15);
      total = real ? Decimal::Add(*total, *real) : std::nullopt;
    }
    if (!total) return std::nullopt;
    return Value::Decimal(*total);
  }
  if (state.anyReal) return Value::Double(RealTotal(state));
  if (state.currency) {
    std::int64_t units = 0;
    if (__builtin_mul_overflow(state.integerSum, std::int64_t{10000}, &units) ||
        !Add(units, state.currencyUnits, &units)) {
      return std::nullopt;
    }
    return Value::Currency(units);
  }
  if (state.integerSum >= std::numeric_limits<std::int32_t>::min() &&
      state.integerSum <= std::numeric_limits<std::int32_t>::max()) {
    return Value::Long(static_cast<std::int32_t>(state.integerSum));
  }
  return Value::Double(static_cast<double>(state.integerSum));
}

// The mean of the values summed: a DECIMAL or CURRENCY total divided
// exactly (a CURRENCY rounded half to even to a ten-thousandth), any other a
// DOUBLE. nullopt when it overflows.
std::optional<Value> MeanOf(const SumState& state) {
  std::optional<Value> total = TotalOf(state);
  if (!total) return std::nullopt;
  if (total->type() == JetType::jetDecimal) {
    std::optional<Decimal> mean =
        Decimal::Divide(total->AsDecimal(), Decimal::FromInteger(state.count));
    if (!mean) return std::nullopt;
    return Value::Decimal(*mean);
  }
  if (total->type() == JetType::jetCurrency) {
    return Value::Currency(DivideHalfEven(total->CurrencyUnits(), state.count));
  }
  return Value::Double(RealTotal(state) / static_cast<double>(state.count));
}

// The result of Sum or Avg (`mean`) over the rows, or with `kindOnly` the
// type code of its kind, for values whose type the data decides. Null over
// no rows.
template <bool mean, bool kindOnly>
void SumFinal(sqlite3_context* context) {
  auto* state = StateOf<SumState>(context, false);
  if (state == nullptr || state->count == 0) return sqlite3_result_null(context);
  const std::optional<Value> result = mean ? MeanOf(*state) : TotalOf(*state);
  if (!result) {
    return sqlite3_result_error(
        context, mean ? "Overflow in function Avg." : "Overflow in function Sum.", -1);
  }
  if (kindOnly) {
    // A DECIMAL total keeps the most decimals of its values, as Sum of a
    // DECIMAL field keeps the field's scale; a mean lists as its value.
    const bool decimal = result->type() == JetType::jetDecimal;
    const int scale = decimal && !mean ? result->AsDecimal().scale() : -1;
    return sqlite3_result_int(context, ArgumentTypeCode(result->type(), scale));
  }
  SetResult(context, *result);
}

// Min and Max: numbers by value, text by the General order; numbers sort
// before text, text before binary values. First and Last keep a row's value
// as it comes. Each keeps the kind that came with its value.
struct ExtremeState {
  sqlite3_value* best;
  int kind;  // the type code that came with it (jetVariant's without one)
};

int KindOfRow(int argc, sqlite3_value** argv) {
  return argc > 1 ? sqlite3_value_int(argv[1]) : static_cast<int>(JetType::jetVariant);
}

bool IsExactKind(JetType type) {
  return type == JetType::jetCurrency || type == JetType::jetDecimal;
}

// Two values of which one is a CURRENCY or DECIMAL and the other of another
// kind (a value whose type the data decides): numbers compared as the
// numbers they are, a number before a text; nullopt for values of one kind
// or of kinds that compare as they travel.
std::optional<int> CompareAcrossKinds(sqlite3_value* a, int kindA, sqlite3_value* b, int kindB) {
  const JetType typeA = TypeOfCode(kindA);
  const JetType typeB = TypeOfCode(kindB);
  if (typeA == typeB || (!IsExactKind(typeA) && !IsExactKind(typeB))) return std::nullopt;
  const Value x = ReadValue(a, typeA);
  const Value y = ReadValue(b, typeB);
  if (IsTextType(x.type()) != IsTextType(y.type())) return IsTextType(x.type()) ? 1 : -1;
  std::optional<Decimal> dx = DecimalOf(x);
  std::optional<Decimal> dy = DecimalOf(y);
  if (!dx || !dy) return std::nullopt;
  return Compare(*dx, *dy);
}

int KindRank(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return 0;
    case SQLITE_TEXT:
      return 1;
    default:
      return 2;
  }
}

// nullopt after reporting that the collator cannot be opened.
std::optional<int> CompareValues(const FunctionArgs& args, sqlite3_value* a, sqlite3_value* b) {
  int ra = KindRank(a);
  int rb = KindRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) {
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
      std::int64_t x = sqlite3_value_int64(a);
      std::int64_t y = sqlite3_value_int64(b);
      return (x > y) - (x < y);
    }
    double x = sqlite3_value_double(a);
    double y = sqlite3_value_double(b);
    return (x > y) - (x < y);
  }
  auto text = [](sqlite3_value* v) {
    const void* data = sqlite3_value_text(v);
    return std::string_view(static_cast<const char*>(data),
                            static_cast<std::size_t>(sqlite3_value_bytes(v)));
  };
  if (ra == 1) {
    const GeneralCollator* collator = args.Collator();
    if (collator == nullptr) return std::nullopt;
    return collator->Compare(text(a), text(b));
  }
  int na = sqlite3_value_bytes(a);
  int nb = sqlite3_value_bytes(b);
  int order = std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b),
                          static_cast<std::size_t>(std::min(na, nb)));
  return order != 0 ? order : (na > nb) - (na < nb);
}

// The row's value becomes the one kept, with its kind.
void Keep(sqlite3_context* context, ExtremeState* state, int argc, sqlite3_value** argv) {
  sqlite3_value* copy = sqlite3_value_dup(argv[0]);
  if (copy == nullptr) return sqlite3_result_error_nomem(context);
  sqlite3_value_free(state->best);
  state->best = copy;
  state->kind = KindOfRow(argc, argv);
}

template <int sign>
void ExtremeStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return;
  auto* state = StateOf<ExtremeState>(context, true);
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  if (state->best != nullptr) {
    std::optional<int> order =
        CompareAcrossKinds(args.raw(0), KindOfRow(argc, argv), state->best, state->kind);
    if (!order) order = CompareValues(args, args.raw(0), state->best);
    if (!order) return;  // reported
    if (sign > 0 ? *order <= 0 : *order >= 0) return;
  }
  Keep(context, state, argc, argv);
}

// First keeps the first row's value, Last every row's in turn.
template <bool last>
void PickStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* state = StateOf<ExtremeState>(context, true);
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  if (!last && state->best != nullptr) return;
  Keep(context, state, argc, argv);
}

// The value kept, or with `kindOnly` the type code of its kind, for a value
// whose type the data decides.
template <bool kindOnly>
void KeptFinal(sqlite3_context* context) {
  auto* state = StateOf<ExtremeState>(context, false);
  if (state == nullptr || state->best == nullptr) return sqlite3_result_null(context);
  if (kindOnly) {
    sqlite3_result_int(context, state->kind);
  } else {
    sqlite3_result_value(context, state->best);
  }
  sqlite3_value_free(state->best);
  state->best = nullptr;
}

// Var, VarP, StDev, StDevP by Welford's running mean and sum of squares.
struct SpreadState {
  std::int64_t count;
  double mean;
  double squares;
};

void SpreadStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return;
  auto* state = StateOf<SpreadState>(context, true);
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  std::optional<double> x = args.Number(0);
  if (!x) return;
  ++state->count;
  double delta = *x - state->mean;
  state->mean += delta / static_cast<double>(state->count);
  state->squares += delta * (*x - state->mean);
}

template <bool population, bool root>
void SpreadFinal(sqlite3_context* context) {
  auto* state = StateOf<SpreadState>(context, false);
  std::int64_t needed = population ? 1 : 2;
  if (state == nullptr || state->count < needed) return sqlite3_result_null(context);
  auto divisor = static_cast<double>(population ? state->count : state->count - 1);
  double variance = std::fmax(0.0, state->squares / divisor);
  sqlite3_result_double(context, root ? std::sqrt(variance) : variance);
}

// Each aggregate that answers a value of its argument's kind has a
// companion (function_table.h, kKindSuffix) that answers that kind.
const FunctionImpl kAggregates[] = {
    {.sqliteName = "jet_count", .step = CountStep, .final = CountFinal},
    {.sqliteName = "jet_sum", .step = SumStep, .final = SumFinal<false, false>},
    {.sqliteName = "jet_sum_kind", .step = SumStep, .final = SumFinal<false, true>},
    {.sqliteName = "jet_avg", .step = SumStep, .final = SumFinal<true, false>},
    {.sqliteName = "jet_avg_kind", .step = SumStep, .final = SumFinal<true, true>},
    {.sqliteName = "jet_min", .step = ExtremeStep<-1>, .final = KeptFinal<false>},
    {.sqliteName = "jet_min_kind", .step = ExtremeStep<-1>, .final = KeptFinal<true>},
    {.sqliteName = "jet_max", .step = ExtremeStep<1>, .final = KeptFinal<false>},
    {.sqliteName = "jet_max_kind", .step = ExtremeStep<1>, .final = KeptFinal<true>},
    {.sqliteName = "jet_first", .step = PickStep<false>, .final = KeptFinal<false>},
    {.sqliteName = "jet_first_kind", .step = PickStep<false>, .final = KeptFinal<true>},
    {.sqliteName = "jet_last", .step = PickStep<true>, .final = KeptFinal<false>},
    {.sqliteName = "jet_last_kind", .step = PickStep<true>, .final = KeptFinal<true>},
    {.sqliteName = "jet_stdev", .step = SpreadStep, .final = SpreadFinal<false, true>},
    {.sqliteName = "jet_stdevp", .step = SpreadStep, .final = SpreadFinal<true, true>},
    {.sqliteName = "jet_var", .step = SpreadStep, .final = SpreadFinal<false, false>},
    {.sqliteName = "jet_varp", .step = SpreadStep, .final = SpreadFinal<true, false>},
};

}  // namespace

std::span<const FunctionImpl> AggregateFunctions() { return kAggregates; }

}  // namespace engine::functions
