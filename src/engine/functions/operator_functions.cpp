// The operators whose Jet rules differ from SQLite's: the fold of an
// operator chain and unary minus and Not, which compute by the rules of
// operator_rules.h on the operands' own kinds, the text form that & joins,
// and LIKE.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/functions/function_table.h"
#include "engine/functions/like_pattern.h"
#include "engine/functions/operator_rules.h"
#include "engine/functions/operators.h"
#include "engine/functions/value_pack.h"
#include "engine/sql/operator_table.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"
#include "engine/values/text_form.h"

namespace engine::functions {

namespace {

// The kind code of argument `i`: a JetType's number, or kPackKind.
int KindCode(sqlite3_value* code) { return sqlite3_value_int(code); }

// A value read as the kind of its code; a DECIMAL with the scale the code
// carries (its field's), so that & joins 1.50, not 1.5.
Value ReadWithScale(sqlite3_value* value, int code) {
  return WithDecimalScale(ReadValue(value, TypeOfCode(code)), ScaleOfCode(code));
}

// The operands of jet_chain(operators, x1, ..., xn, k1, ..., kn) or
// jet_pack(x1, ..., xn, k1, ..., kn) from `first` on, packs unpacked in
// place; false (with the failure set) when the call is malformed.
bool ReadOperands(sqlite3_context* context, int argc, sqlite3_value** argv, int first,
                  std::vector<Value>& operands) {
  const int count = argc - first;
  if (count < 2 || count % 2 != 0) {
    sqlite3_result_error(context, "Malformed operator chain.", -1);
    return false;
  }
  const int n = count / 2;
  for (int i = 0; i < n; ++i) {
    sqlite3_value* value = argv[first + i];
    const int code = KindCode(argv[first + n + i]);
    if (code != kPackKind) {
      operands.push_back(ReadWithScale(value, code));
      continue;
    }
    if (sqlite3_value_type(value) != SQLITE_BLOB ||
        !UnpackValues(sqlite3_value_blob(value), sqlite3_value_bytes(value), operands)) {
      sqlite3_result_error(context, "Malformed operator chain.", -1);
      return false;
    }
  }
  return true;
}

void ResultOf(sqlite3_context* context, const Result<Value>& result) {
  if (!result.ok()) {
    const std::string& description = result.status().description();
    sqlite3_result_error(context, description.data(), static_cast<int>(description.size()));
    return;
  }
  SetResult(context, result.value());
}

// The result as the SQL reads it: its value, or with `kindOnly` the type
// code of its kind, for a result whose type the data decides and that
// travels in its kind's form (a CURRENCY as ten-thousandths). A DECIMAL's
// code carries `scale` (-1: none, it lists as its value).
void ResultOf(sqlite3_context* context, const Result<Value>& result, bool kindOnly, int scale) {
  if (!kindOnly || !result.ok()) return ResultOf(context, result);
  sqlite3_result_int(context, ArgumentTypeCode(result.value().type(), scale));
}

// Folds x1 op1 x2 op2 ... xn left to right, the operators given by their
// chain codes, operand i given by operandAt(i), and sets the result (its
// kind's code with `kindOnly`).
template <bool kindOnly, typename OperandAt>
void Fold(sqlite3_context* context, const unsigned char* codes, std::size_t links,
          OperandAt operandAt) {
  Result<Value> result = operandAt(0);
  for (std::size_t i = 0; i < links && result.ok(); ++i) {
    ast::Op op = ast::Op::add;
    if (!sql::OpOfChainCode(static_cast<char>(codes[i]), op)) {
      return sqlite3_result_error(context, "Malformed operator chain.", -1);
    }
    result = ApplyOperator(op, result.value(), operandAt(i + 1));
  }
  ResultOf(context, result, kindOnly, -1);
}

bool AnyPack(int argc, sqlite3_value** argv, int first) {
  const int n = (argc - first) / 2;
  for (int i = 0; i < n; ++i) {
    if (KindCode(argv[first + n + i]) == kPackKind) return true;
  }
  return false;
}

// jet_chain(operators, x1, ..., xn, k1, ..., kn): x1 op1 x2 op2 ... xn,
// applied left to right as Jet evaluates a chain of one precedence level,
// each operand read as its kind ki (a pack's operands in their place).
// jet_chain_kind, of the same arguments, answers the type code of its kind.
// Without a pack the operands are read as the fold takes them, with no
// vector made: most chains are one operator of two fields or literals.
template <bool kindOnly>
void Chain(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc < 1) return sqlite3_result_error(context, "Malformed operator chain.", -1);
  const unsigned char* codes = sqlite3_value_text(argv[0]);
  const auto links = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
  const int count = argc - 1;
  if (count >= 2 && count % 2 == 0 && !AnyPack(argc, argv, 1)) {
    const int n = count / 2;
    if (codes == nullptr || links + 1 != static_cast<std::size_t>(n)) {
      return sqlite3_result_error(context, "Malformed operator chain.", -1);
    }
    return Fold<kindOnly>(context, codes, links, [&](std::size_t i) {
      const int at = 1 + static_cast<int>(i);
      return ReadWithScale(argv[at], KindCode(argv[at + n]));
    });
  }
  std::vector<Value> operands;
  if (!ReadOperands(context, argc, argv, 1, operands)) return;
  if (codes == nullptr || links + 1 != operands.size()) {
    return sqlite3_result_error(context, "Malformed operator chain.", -1);
  }
  Fold<kindOnly>(context, codes, links, [&](std::size_t i) { return std::move(operands[i]); });
}

// jet_pack('', x1, ..., xn, k1, ..., kn): the operands as one pack
// (value_pack.h). Its first argument, a constant, is there for SQLite 3.40's
// code generator: a call whose first 32 arguments are none of them constant
// gets its arguments in a range of temporary registers, and a second such
// call in the same expression was seen to read constants (the kinds) that
// the first had overwritten.
void Pack(sqlite3_context* context, int argc, sqlite3_value** argv) {
  std::vector<Value> operands;
  if (argc < 1 || !ReadOperands(context, argc, argv, 1, operands)) return;
  std::string pack;
  for (const Value& operand : operands) AppendToPack(pack, operand);
  sqlite3_result_blob64(context, pack.data(), pack.size(), SQLITE_TRANSIENT);
}

// jet_neg(x, k) and jet_not(x, k): unary minus and Not of x read as kind k;
// jet_neg_kind(x, k): the type code of the kind of -x, a DECIMAL's with the
// scale of x's, as -x of a DECIMAL field keeps its field's.
template <ast::Op op, bool kindOnly = false>
void Unary(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 2) return sqlite3_result_error(context, "Malformed operator call.", -1);
  const int code = KindCode(argv[1]);
  ResultOf(context, ApplyUnaryOperator(op, ReadValue(argv[0], TypeOfCode(code))), kindOnly,
           ScaleOfCode(code));
}

// jet_plain(x, k): x read as kind k; a CURRENCY or DECIMAL as its REAL
// amount, any other value as it travels.
void Plain(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 2) return sqlite3_result_error(context, "Malformed operator call.", -1);
  const Value value = ReadValue(argv[0], TypeOfCode(KindCode(argv[1])));
  if (value.type() == JetType::jetCurrency) {
    return sqlite3_result_double(context, static_cast<double>(value.CurrencyUnits()) / 10000.0);
  }
  if (value.type() == JetType::jetDecimal) {
    return sqlite3_result_double(context, value.AsDecimal().ToDouble());
  }
  sqlite3_result_value(context, argv[0]);
}

// jet_result_kind('Name', k1, ..., kn).
void ResultKind(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const unsigned char* name = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
  const FunctionInfo* info =
      name == nullptr ? nullptr : FindFunction(reinterpret_cast<const char*>(name));
  if (info == nullptr || info->resultType == nullptr) {
    return sqlite3_result_int(context, static_cast<int>(JetType::jetVariant));
  }
  std::vector<JetType> kinds;
  kinds.reserve(static_cast<std::size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) kinds.push_back(TypeOfCode(KindCode(argv[i])));
  sqlite3_result_int(context, static_cast<int>(info->resultType(kinds)));
}

// jet_text(value, typeCode): the value's text form as its static type reads.
void TextOf(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  if (args.IsText(0)) return sqlite3_result_value(context, args.raw(0));
  ResultText(context, args.Text(0));
}

void DeletePattern(void* pattern) { delete static_cast<LikePattern*>(pattern); }

// jet_like(value, pattern): -1 or 0, Null when either is Null. A pattern that
// stays the same from row to row (a literal) is compiled once per statement.
void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.AnyNull()) return sqlite3_result_null(context);
  std::string value = args.Text(0);
  if (const auto* cached = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 1))) {
    return sqlite3_result_int(context, cached->Matches(value) ? -1 : 0);
  }
  const GeneralCollator* collator = args.Collator();
  if (collator == nullptr) return;
  std::string error;
  std::string patternText = args.Text(1);
  std::optional<LikePattern> compiled = LikePattern::Compile(patternText, *collator, &error);
  if (!compiled) {
    return args.FailWith("Invalid pattern " + Quoted(patternText) + " in LIKE: " + error + ".");
  }
  bool matches = compiled->Matches(value);
  sqlite3_set_auxdata(context, 1, new LikePattern(std::move(*compiled)), DeletePattern);
  sqlite3_result_int(context, matches ? -1 : 0);
}

const FunctionImpl kOperators[] = {
    {.sqliteName = sql::kChainFunction,
     .scalar = Chain<false>,
     .operatorName = "chain",
     .operatorArgCount = -1},
    {.sqliteName = kChainKind,
     .scalar = Chain<true>,
     .operatorName = "chain",
     .operatorArgCount = -1},
    {.sqliteName = kPack, .scalar = Pack, .operatorName = "chain", .operatorArgCount = -1},
    {.sqliteName = sql::OperatorOf(ast::Op::negate).sqlFunction,
     .scalar = Unary<ast::Op::negate>,
     .operatorName = "-",
     .operatorArgCount = 2},
    {.sqliteName = kNegateKind,
     .scalar = Unary<ast::Op::negate, true>,
     .operatorName = "-",
     .operatorArgCount = 2},
    {.sqliteName = sql::OperatorOf(ast::Op::logicalNot).sqlFunction,
     .scalar = Unary<ast::Op::logicalNot>,
     .operatorName = "Not",
     .operatorArgCount = 2},
    {.sqliteName = kPlain, .scalar = Plain, .operatorName = "=", .operatorArgCount = 2},
    {.sqliteName = kResultKind,
     .scalar = ResultKind,
     .operatorName = "kind",
     .operatorArgCount = -1},
    {.sqliteName = kText, .scalar = TextOf, .operatorName = "&", .operatorWithTypes = true},
    {.sqliteName = kLike, .scalar = Like, .operatorName = "Like"},
};

}  // namespace

std::span<const FunctionImpl> OperatorFunctions() { return kOperators; }

}  // namespace engine::functions
