#include "engine/translate/expression_translator.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/functions/function_table.h"
#include "engine/functions/internal_functions.h"
#include "engine/functions/operators.h"
#include "engine/functions/registry.h"
#include "engine/functions/result_types.h"
#include "engine/functions/value_pack.h"
#include "engine/sql/ast_printer.h"
#include "engine/sql/nesting_limit.h"
#include "engine/sql/operator_table.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/query_translator.h"
#include "engine/translate/type_rules.h"
#include "engine/translate/value_forms.h"

namespace engine::translate {

using ast::ExpressionText;
using catalog::SameName;

using sqlite::QuoteIdentifier;

namespace {

// How the SQL of an operand reads: a Jet value, a SQLite truth value (1, 0
// or Null, from a comparison), or a Jet boolean value (-1, 0 or Null, such
// as a BIT field or LIKE), which SQLite also reads correctly as a condition.
enum class Form { value, truth, boolValue };

struct Operand {
  Operand() = default;
  Operand(std::string sqlText, JetType jetType, Form how, std::string firstUngrouped,
          std::string kindSql = {}, int decimalScale = -1)
      : sql(std::move(sqlText)),
        type(jetType),
        form(how),
        ungrouped(std::move(firstUngrouped)),
        kind(std::move(kindSql)),
        scale(decimalScale) {}

  std::string sql;
  JetType type = JetType::jetVariant;
  Form form = Form::value;
  // The first field used outside an aggregate in a grouped SELECT that is no
  // part of a GROUP BY expression (empty when none).
  std::string ungrouped;
  // When the type is jetVariant: SQL that gives the value's own kind (its
  // JetType's number) row by row, as the branch that chose the value has it;
  // empty when the kind is not known (the storage class then decides).
  std::string kind;
  int scale = -1;  // a DECIMAL's scale when known (a field's); -1: the value's own
  // A field of a table of the file: its values are of its type's storage
  // class, as the STRICT table keeps them.
  bool tableField = false;
};

bool TruthLike(const Operand& o) { return o.form != Form::value; }

std::string AsValue(const Operand& o) { return o.form == Form::truth ? "(-" + o.sql + ")" : o.sql; }

// SQL that reads 1/0/Null: a Jet boolean value compares with 0.
std::string AsTruth(const Operand& o) {
  return o.form == Form::truth ? o.sql : "(" + o.sql + " <> 0)";
}

std::string Collated(const std::string& sql) {
  return sql + " COLLATE " + functions::kGeneralCollation;
}

std::string FirstUngrouped(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

std::string FirstUngroupedOf(const std::vector<Operand>& operands) {
  for (const Operand& operand : operands) {
    if (!operand.ungrouped.empty()) return operand.ungrouped;
  }
  return {};
}

std::string TypeCode(JetType type) { return std::to_string(static_cast<int>(type)); }

// The value for a function that reads numbers as they are (no types): a
// CURRENCY or DECIMAL as its REAL amount.
std::string Plain(const Operand& o) {
  return InForm(AsValue(o), o.type, JetType::jetDouble, o.kind);
}

// The operand's value where a value of type `to` stands: in that type's form,
// unless `to` is jetVariant and each value's kind goes beside it, which then
// tells how to read the value in its own form.
std::string InFormOf(const Operand& o, JetType to, bool kindsGiven) {
  if (to == JetType::jetVariant && kindsGiven) return AsValue(o);
  return InForm(AsValue(o), o.type, to);
}

// The operands' values in the one form in which they compare.
std::vector<std::string> Compared(std::span<const Operand* const> operands) {
  std::vector<JetType> types;
  types.reserve(operands.size());
  for (const Operand* o : operands) types.push_back(o->type);
  const JetType form = ComparisonForm(types);
  std::vector<std::string> sql;
  sql.reserve(operands.size());
  for (const Operand* o : operands) sql.push_back(InForm(AsValue(*o), o->type, form, o->kind));
  return sql;
}

// An IIf call that the translator may join to the CASE of the IIf around it.
bool IsThreeArgumentIIf(const ast::Expr& expr) {
  if (expr.kind != ast::ExprKind::call || expr.args.size() != 3) return false;
  const functions::FunctionInfo* info = functions::FindFunction(expr.function);
  return info != nullptr && info->jetName == "IIf";
}

// False when the SQL calls a function that may answer differently each time.
bool Deterministic(const std::string& sql) {
  for (std::string_view name : {"jet_rnd(", "jet_now(", "jet_date(", "jet_time("}) {
    if (sql.find(name) != std::string::npos) return false;
  }
  return true;
}

// The SQL of the operand's kind, as the functions that take type codes read
// it: its JetType's number (with a DECIMAL's known scale, jet_type.h), or the
// SQL that finds it row by row.
std::string KindSql(const Operand& o) {
  if (!o.kind.empty()) return o.kind;
  return std::to_string(ArgumentTypeCode(o.type, o.scale));
}

// The operand as text for LIKE: a text as it is, any other value in the text
// form of its kind.
std::string TextOperand(const Operand& o) {
  if (IsTextType(o.type) || o.type == JetType::jetNull) return o.sql;
  return std::string(functions::kText) + "(" + AsValue(o) + ", " + KindSql(o) + ")";
}

// The most SQL one expression may take written out. A value whose type the
// data decides goes with the SQL of its kind, and where its kind must be
// known (compared with a CURRENCY, in a chain) both are written out, so each
// level of such values nested in each other may double the SQL; the bound
// keeps a statement's translation within what SQLite prepares at once, far
// above anything a statement of Jet's size needs otherwise.
constexpr std::size_t kMaxExpressionSql = std::size_t{4} << 20;

Status TooLong() {
  return Status::Syntax(
      "The statement is too complex: written out for the database file, one of its expressions "
      "would take more than " +
      std::to_string(kMaxExpressionSql) +
      " characters; nest fewer values whose type the data decides in each other.");
}

Status Mismatch(const ast::Expr& expr, JetType a, JetType b) {
  return Status::Semantic("Data type mismatch in criteria expression '" + ExpressionText(expr) +
                          "': a " + std::string(JetTypeName(a)) +
                          " value cannot be compared with a " + std::string(JetTypeName(b)) +
                          " value.");
}

class ExpressionTranslator {
 public:
  ExpressionTranslator(const Scope& scope, TranslationContext& context)
      : scope_(scope), context_(context) {}

  Result<Operand> Translate(const ast::Expr& expr);
  Status CheckGrouped(const Operand& operand) const;

 private:
  Result<Operand> Literal(const ast::Expr& expr);
  Operand Truth(bool value);
  Result<Operand> Name(const ast::Expr& expr);
  Result<Operand> Unary(const ast::Expr& expr);
  Result<Operand> Binary(const ast::Expr& expr);
  Result<Operand> TruthLogic(ast::Op op, const Operand& a, const Operand& b);
  Result<Operand> Fold(const ast::Expr& expr, const std::vector<Operand>& args);
  Result<Operand> Comparison(const ast::Expr& expr, ast::Op op, const Operand& a, const Operand& b);
  Result<Operand> Call(const ast::Expr& expr);
  Result<Operand> Conditional(const ast::Expr& expr, bool iif);
  Operand IntegerFieldSum(const Operand& field) const;
  std::string ChosenKind(const functions::FunctionInfo& info,
                         const std::vector<Operand>& args) const;
  Result<Operand> InList(const ast::Expr& expr);
  Result<Operand> Between(const ast::Expr& expr);
  Result<Operand> Like(const ast::Expr& expr);
  Result<Operand> IsNull(const ast::Expr& expr);
  Result<Operand> Subquery(const ast::Expr& expr);
  Result<Operand> Exists(const ast::Expr& expr);
  Result<Operand> InSubquery(const ast::Expr& expr);
  Result<Operand> Quantified(const ast::Expr& expr);
  std::string QuantifiedByExists(const ast::Expr& expr, const std::string& x,
                                 const std::string& subquery, const std::string& column, bool text);
  std::string QuantifiedByBounds(const ast::Expr& expr, const std::string& x,
                                 const std::string& subquery, const std::string& column, bool text);
  Result<std::vector<Operand>> Operands(const std::vector<ast::ExprPtr>& args, std::size_t from);
  Result<TranslatedQuery> SubqueryOf(const ast::Expr& expr);
  Result<TranslatedQuery> OneFieldQuery(const ast::Expr& expr);
  std::string ComparedWithField(const Operand& operand, TranslatedQuery& query);
  std::string Filter() const {
    return context_.aggregateFilter.empty() ? ""
                                            : " FILTER (WHERE " + context_.aggregateFilter + ")";
  }
  // Marks the operand grouped when its SQL is one of the GROUP BY expressions.
  Operand Grouped(Operand operand) const;

  const Scope& scope_;
  TranslationContext& context_;
  bool inAggregate_ = false;
};

// How many scopes stand around this one: 0 for a statement's own.
int ScopeLevel(const Scope& scope) {
  int level = 0;
  for (const Scope* s = scope.parent(); s != nullptr; s = s->parent()) ++level;
  return level;
}

// True when the expression calls an aggregate outside its subqueries.
bool ContainsAggregate(const ast::Expr& expr) {
  if (expr.kind == ast::ExprKind::call) {
    const functions::FunctionInfo* info = functions::FindFunction(expr.function);
    if (info != nullptr && info->aggregate) return true;
  }
  for (const ast::ExprPtr& arg : expr.args) {
    if (arg != nullptr && ContainsAggregate(*arg)) return true;
  }
  return false;
}

// The tree's shape for each kind, so that a malformed tree fails instead of
// reading past its operands.
bool WellFormed(const ast::Expr& expr) {
  std::size_t wanted = 0;
  bool subquery = false;
  switch (expr.kind) {
    case ast::ExprKind::literal:
    case ast::ExprKind::name:
    case ast::ExprKind::star:
    case ast::ExprKind::call:
      wanted = 0;
      break;
    case ast::ExprKind::unary:
    case ast::ExprKind::isNull:
      wanted = 1;
      break;
    case ast::ExprKind::binary:
      // A chain: one more operand than operators, all of one level;
      // comparisons never chain.
      if (expr.args.size() < 2 || expr.chainOps.size() != expr.args.size() - 2) return false;
      for (ast::Op op : expr.chainOps) {
        if (sql::OperatorOf(op).unary ||
            sql::OperatorOf(op).precedence != sql::OperatorOf(expr.op).precedence ||
            sql::OperatorOf(op).precedence == sql::kComparePrecedence) {
          return false;
        }
      }
      wanted = expr.args.size();
      break;
    case ast::ExprKind::like:
      wanted = 2;
      break;
    case ast::ExprKind::between:
      wanted = 3;
      break;
    case ast::ExprKind::inList:
      if (expr.args.size() < 2) return false;
      break;
    case ast::ExprKind::subquery:
    case ast::ExprKind::exists:
      subquery = true;
      break;
    case ast::ExprKind::inSubquery:
    case ast::ExprKind::quantified:
      wanted = 1;
      subquery = true;
      break;
  }
  if (expr.kind != ast::ExprKind::inList && expr.kind != ast::ExprKind::call &&
      expr.args.size() != wanted) {
    return false;
  }
  if (expr.kind == ast::ExprKind::name && expr.name.empty()) return false;
  for (const ast::ExprPtr& arg : expr.args) {
    if (arg == nullptr) return false;
  }
  return !subquery || expr.subquery != nullptr;
}

Result<Operand> ExpressionTranslator::Translate(const ast::Expr& expr) {
  sql::NestingGuard guard(context_.depth);
  if (guard.TooDeep()) return sql::TooComplex();
  if (!WellFormed(expr)) {
    return Status::Internal("The expression '" + ExpressionText(expr) + "' is malformed.");
  }
  Result<Operand> result = [&]() -> Result<Operand> {
    switch (expr.kind) {
      case ast::ExprKind::literal:
        return Literal(expr);
      case ast::ExprKind::name:
        return Name(expr);
      case ast::ExprKind::star:
        return Status::Semantic("'" + ExpressionText(expr) +
                                "' can only stand for the fields of a SELECT list or in Count(*).");
      case ast::ExprKind::unary:
        return Unary(expr);
      case ast::ExprKind::binary:
        return Binary(expr);
      case ast::ExprKind::call:
        return Call(expr);
      case ast::ExprKind::inList:
        return InList(expr);
      case ast::ExprKind::between:
        return Between(expr);
      case ast::ExprKind::like:
        return Like(expr);
      case ast::ExprKind::isNull:
        return IsNull(expr);
      case ast::ExprKind::subquery:
        return Subquery(expr);
      case ast::ExprKind::exists:
        return Exists(expr);
      case ast::ExprKind::inSubquery:
        return InSubquery(expr);
      case ast::ExprKind::quantified:
        return Quantified(expr);
    }
    return Status::Internal("Unknown expression kind.");
  }();
  if (!result.ok()) return result;
  if (result->sql.size() + result->kind.size() > kMaxExpressionSql) return TooLong();
  return Grouped(std::move(result).value());
}

Operand ExpressionTranslator::Grouped(Operand operand) const {
  if (operand.ungrouped.empty() || context_.groupKeys == nullptr) return operand;
  for (const std::string& key : *context_.groupKeys) {
    if (key == operand.sql) {
      operand.ungrouped.clear();
      break;
    }
  }
  return operand;
}

Status ExpressionTranslator::CheckGrouped(const Operand& operand) const {
  if (operand.ungrouped.empty()) return Status::Ok();
  return Status::Semantic("The query does not include the field '" + operand.ungrouped +
                          "' as part of an aggregate function or of its GROUP BY clause.");
}

Result<Operand> ExpressionTranslator::Literal(const ast::Expr& expr) {
  const Value& value = expr.literal;
  switch (value.type()) {
    case JetType::jetNull:
      return Operand{"NULL", JetType::jetNull, Form::value, {}};
    case JetType::jetBit:
      return Truth(value.AsInteger() != 0);
    default: {
      JetType type = value.type();
      return Operand{context_.AddParameter(value), type, Form::value, {}};
    }
  }
}

// True and False are the numbers -1 and 0.
Operand ExpressionTranslator::Truth(bool value) {
  return Operand{
      context_.AddParameter(Value::Long(value ? -1 : 0)), JetType::jetLong, Form::boolValue, {}};
}

// @@IDENTITY, where no field bears the name: the last COUNTER value that the
// database's connection stored, as Jet 4 answers it.
bool IsIdentityName(const std::vector<std::string>& name) {
  return name.size() == 1 && catalog::FoldName(name[0]) == "@@identity";
}

// Yes and No, Jet's other names of True and False, as Access writes them in
// the queries it saves (WHERE Discontinued = No): a name that no source has
// as a field nor the SELECT list as an alias.
std::optional<bool> YesOrNo(const std::vector<std::string>& name) {
  if (name.size() != 1) return std::nullopt;
  const std::string folded = catalog::FoldName(name[0]);
  if (folded == "yes") return true;
  if (folded == "no") return false;
  return std::nullopt;
}

Result<Operand> ExpressionTranslator::Name(const ast::Expr& expr) {
  auto resolved = scope_.Resolve(expr.name);
  if (!resolved.ok() && IsIdentityName(expr.name) && !scope_.HasField(expr.name[0])) {
    std::int64_t last = context_.host().LastCounterValue();
    return Operand{context_.AddParameter(Value::Long(static_cast<std::int32_t>(last))),
                   JetType::jetLong,
                   Form::value,
                   {}};
  }
  if (!resolved.ok()) {
    // A name that no source has may be an alias of the SELECT list; one that
    // two sources have stays ambiguous.
    if (expr.name.size() == 1 && context_.selectAliases != nullptr &&
        !scope_.HasField(expr.name[0])) {
      std::string folded = catalog::FoldName(expr.name[0]);
      for (const auto& alias : *context_.selectAliases) {
        if (catalog::FoldName(alias.name) == folded) {
          return Operand{alias.sql, alias.type, Form::value, {}};
        }
      }
    }
    const std::optional<bool> truth = YesOrNo(expr.name);
    if (truth && !scope_.HasField(expr.name[0])) return Truth(*truth);
    return resolved.status();
  }
  Operand operand{resolved->sql,
                  resolved->column->type,
                  resolved->column->type == JetType::jetBit ? Form::boolValue : Form::value,
                  {},
                  {},
                  resolved->column->scale};
  operand.tableField = resolved->column->column != nullptr;
  if (!resolved->column->kindSqlName.empty()) {
    operand.kind = QuoteIdentifier(resolved->source->sqlAlias) + "." +
                   QuoteIdentifier(resolved->column->kindSqlName);
  }
  if (context_.grouped && !inAggregate_ && resolved->depth == 0) {
    operand.ungrouped = JoinName(expr.name);
  }
  if (resolved->depth > 0) context_.NoteOuterReference(ScopeLevel(scope_) - resolved->depth);
  return operand;
}

Result<std::vector<Operand>> ExpressionTranslator::Operands(const std::vector<ast::ExprPtr>& args,
                                                            std::size_t from) {
  std::vector<Operand> operands;
  operands.reserve(args.size());
  for (std::size_t i = from; i < args.size(); ++i) {
    auto operand = Translate(*args[i]);
    if (!operand.ok()) return operand.status();
    operands.push_back(std::move(operand).value());
  }
  return operands;
}

Result<Operand> ExpressionTranslator::Unary(const ast::Expr& expr) {
  // A run of signs is read as it stands: +x is x.
  const ast::Expr* inner = &expr;
  while (inner->kind == ast::ExprKind::unary && inner->op == ast::Op::identity &&
         inner->args.size() == 1 && inner->args[0] != nullptr) {
    inner = inner->args[0].get();
  }
  if (inner != &expr) return Translate(*inner);
  auto operand = Translate(*expr.args[0]);
  if (!operand.ok()) return operand;
  Operand a = std::move(operand).value();
  const std::string function(sql::OperatorOf(expr.op).sqlFunction);
  switch (expr.op) {
    case ast::Op::negate: {
      // A DECIMAL's negation keeps its scale; one whose type the data
      // decides goes with the kind of its result.
      const std::string arguments = "(" + AsValue(a) + ", " + KindSql(a) + ")";
      Operand negated{function + arguments, NegateType(a.type), Form::value, a.ungrouped};
      if (negated.type == JetType::jetDecimal) negated.scale = a.scale;
      if (negated.type == JetType::jetVariant && !a.kind.empty()) {
        negated.kind = functions::kNegateKind + arguments;
      }
      return negated;
    }
    case ast::Op::logicalNot:
      if (TruthLike(a))
        return Operand{"(NOT " + a.sql + ")", JetType::jetLong, Form::truth, a.ungrouped};
      return Operand{function + "(" + AsValue(a) + ", " + KindSql(a) + ")", JetType::jetLong,
                     Form::value, a.ungrouped};
    default:
      return Status::Internal("Unknown unary operator.");
  }
}

// Truth values joined by SQLite's AND or OR, whose three-valued logic is
// Jet's, in a balanced tree: a chain of any length nests only as deep as its
// logarithm in SQLite's parser, and the optimizer still sees every term.
std::string BalancedTruth(std::string_view infix, const std::vector<Operand>& args,
                          std::size_t from, std::size_t to) {
  if (to - from == 1) return args[from].sql;
  const std::size_t middle = from + (to - from) / 2;
  return "(" + BalancedTruth(infix, args, from, middle) + " " + std::string(infix) + " " +
         BalancedTruth(infix, args, middle, to) + ")";
}

bool IsComparison(ast::Op op) { return sql::OperatorOf(op).precedence == sql::kComparePrecedence; }

Result<Operand> ExpressionTranslator::Binary(const ast::Expr& expr) {
  auto operands = Operands(expr.args, 0);
  if (!operands.ok()) return operands.status();
  std::vector<Operand>& args = *operands;
  if (IsComparison(expr.op)) return Comparison(expr, expr.op, args[0], args[1]);
  bool allTruth = true;
  for (const Operand& operand : args) allTruth = allTruth && TruthLike(operand);
  if (allTruth) {
    if (expr.op == ast::Op::logicalAnd || expr.op == ast::Op::logicalOr) {
      return Operand{BalancedTruth(sql::OperatorOf(expr.op).sqlInfix, args, 0, args.size()),
                     JetType::jetLong, Form::truth, FirstUngroupedOf(args)};
    }
    if (args.size() == 2) return TruthLogic(expr.op, args[0], args[1]);
  }
  return Fold(expr, args);
}

Result<Operand> ExpressionTranslator::Comparison(const ast::Expr& expr, ast::Op op,
                                                 const Operand& a, const Operand& b) {
  if (!Comparable(a.type, b.type)) return Mismatch(expr, a.type, b.type);
  const Operand* pair[] = {&a, &b};
  std::vector<std::string> values = Compared(pair);
  std::string right = values[1];
  if (IsTextType(a.type) || IsTextType(b.type)) right = Collated(right);
  return Operand{
      "(" + values[0] + " " + std::string(sql::OperatorOf(op).sqlInfix) + " " + right + ")",
      JetType::jetLong, Form::truth, FirstUngrouped(a.ungrouped, b.ungrouped)};
}

// Xor, Eqv and Imp of two truth values.
Result<Operand> ExpressionTranslator::TruthLogic(ast::Op op, const Operand& a, const Operand& b) {
  std::string sql;
  switch (op) {
    case ast::Op::logicalXor:
      sql = "(" + AsTruth(a) + " <> " + AsTruth(b) + ")";
      break;
    case ast::Op::logicalEqv:
      sql = "(" + AsTruth(a) + " = " + AsTruth(b) + ")";
      break;
    default:
      sql = "((NOT " + a.sql + ") OR " + b.sql + ")";
      break;
  }
  return Operand{sql, JetType::jetLong, Form::truth, FirstUngrouped(a.ungrouped, b.ungrouped)};
}

// The static type of one link of a chain: the value so far `a` op `b`.
JetType LinkType(ast::Op op, JetType a, JetType b) {
  auto textOrNull = [](JetType t) { return IsTextType(t) || t == JetType::jetNull; };
  auto joined = [&] {
    return a == JetType::jetMemo || b == JetType::jetMemo ? JetType::jetMemo : JetType::jetText;
  };
  switch (op) {
    case ast::Op::concat:
      return joined();
    case ast::Op::add:
      // + on two texts concatenates.
      if (textOrNull(a) && textOrNull(b) && (IsTextType(a) || IsTextType(b))) return joined();
      return functions::ArithmeticType(op, a, b);
    case ast::Op::subtract:
    case ast::Op::multiply:
      return functions::ArithmeticType(op, a, b);
    case ast::Op::divide:
      // A quotient with a DECIMAL is a DECIMAL (the Variant's rule); others DOUBLE.
      if (a == JetType::jetDecimal || b == JetType::jetDecimal) return JetType::jetDecimal;
      return JetType::jetDouble;
    case ast::Op::power:
      return JetType::jetDouble;
    default:  // \, Mod and the logical operators
      return JetType::jetLong;
  }
}

// The arguments "x1, ..., xn, k1, ..., kn" of jet_chain or jet_pack for
// values with their kinds; more than one call takes are given in packs, packs
// of packs as far as needed.
std::string FoldArguments(std::vector<std::pair<std::string, std::string>> items) {
  const auto most = static_cast<std::size_t>(functions::kMaxPackOperands);
  while (items.size() > most) {
    std::vector<std::pair<std::string, std::string>> packs;
    for (std::size_t from = 0; from < items.size(); from += most) {
      std::vector<std::pair<std::string, std::string>> group(
          items.begin() + static_cast<std::ptrdiff_t>(from),
          items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), from + most)));
      packs.emplace_back(
          std::string(functions::kPack) + "('', " + FoldArguments(std::move(group)) + ")",
          std::to_string(functions::kPackKind));
    }
    items = std::move(packs);
  }
  std::string values;
  std::string kinds;
  for (const auto& [value, kind] : items) {
    values += (values.empty() ? "" : ", ") + value;
    kinds += ", " + kind;
  }
  return values + kinds;
}

// The most operands of a sum that SQLite computes itself: its expression
// trees nest one level a link, to at most 1000.
constexpr std::size_t kMaxNativeSum = 500;

// + and - over integers (BIT, BYTE, SHORT, LONG) only: SQLite's own integer
// arithmetic gives Jet's result exactly (no sum of 32-bit values can leave
// 64 bits), so such a sum, written without parentheses, costs no function
// call; nullopt for any other chain.
std::optional<Operand> IntegerSum(const ast::Expr& expr, const std::vector<Operand>& args) {
  if (args.size() > kMaxNativeSum) return std::nullopt;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!IsIntegerType(args[i].type) || !args[i].kind.empty()) return std::nullopt;
    if (i > 0 && ast::LinkOp(expr, i - 1) != ast::Op::add &&
        ast::LinkOp(expr, i - 1) != ast::Op::subtract) {
      return std::nullopt;
    }
  }
  std::string sql = "(" + AsValue(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) {
    sql += ast::LinkOp(expr, i - 1) == ast::Op::add ? " + " : " - ";
    sql += AsValue(args[i]);
  }
  return Operand{sql + ")", JetType::jetLong, Form::value, FirstUngroupedOf(args)};
}

// A chain of binary operators of one level (or one operator) as one call of
// jet_chain, which applies Jet's rules link by link, left to right, to the
// operands' own kinds: SQLite's parser meets the chain at one depth however
// long it is.
Result<Operand> ExpressionTranslator::Fold(const ast::Expr& expr,
                                           const std::vector<Operand>& args) {
  if (std::optional<Operand> sum = IntegerSum(expr, args)) return *sum;
  std::string codes;
  JetType type = args[0].type;
  std::vector<std::pair<std::string, std::string>> items;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) {
      const ast::Op op = ast::LinkOp(expr, i - 1);
      codes += sql::ChainCode(op);
      type = LinkType(op, type, args[i].type);
    }
    items.emplace_back(AsValue(args[i]), KindSql(args[i]));
  }
  const std::string arguments = "('" + codes + "', " + FoldArguments(std::move(items)) + ")";
  Operand result{std::string(sql::kChainFunction) + arguments, type, Form::value,
                 FirstUngroupedOf(args)};
  // A result whose type the data decides (a CURRENCY chosen by IIf, plus one)
  // goes with its kind, found by the same chain; unless asking again may
  // answer differently (Rnd).
  if (type == JetType::jetVariant && Deterministic(result.sql)) {
    result.kind = functions::kChainKind + arguments;
  }
  return result;
}

// Sum of a BIT, BYTE, SHORT or LONG field of a table: SQLite's own sum(),
// which adds the field's INTEGER values exactly, skips Null and gives Null
// over none, as jet_sum does; the total per group then takes Jet's kind, a
// LONG while it fits in 32 bits and a DOUBLE beyond. (sum() fails where the
// total leaves 64 bits, which takes more than 2^32 values in one group.)
bool IsIntegerField(const Operand& operand) {
  return operand.tableField && IsIntegerType(operand.type) && operand.kind.empty();
}

Operand ExpressionTranslator::IntegerFieldSum(const Operand& field) const {
  const std::string total = "sum(" + AsValue(field) + ")" + Filter();
  return Operand{"(CASE WHEN " + total + " BETWEEN -2147483648 AND 2147483647 THEN " + total +
                     " ELSE CAST(" + total + " AS REAL) END)",
                 JetType::jetVariant,
                 Form::value,
                 {}};
}

Result<Operand> ExpressionTranslator::Call(const ast::Expr& expr) {
  const functions::FunctionInfo* info = functions::FindFunction(expr.function);
  if (info == nullptr) {
    return Status::Semantic("Undefined function '" + expr.function + "' in expression.");
  }
  int count = static_cast<int>(expr.args.size());
  if (count < info->minArgs || (info->maxArgs >= 0 && count > info->maxArgs)) {
    return Status::Semantic("Wrong number of arguments used with function '" + expr.function +
                            "' in query expression '" + ExpressionText(expr) + "'.");
  }
  if (info->aggregate) {
    if (!context_.aggregatesAllowed || inAggregate_) {
      return Status::Semantic("The aggregate function '" + expr.function +
                              "' cannot be used here, in '" + ExpressionText(expr) +
                              "'; aggregates belong in the SELECT list, HAVING or ORDER BY, "
                              "and not inside another aggregate.");
    }
  }
  bool countStar = info->aggregate && count == 1 && expr.args[0]->kind == ast::ExprKind::star;
  if (countStar) {
    if (!SameName(info->jetName, "Count")) {
      return Status::Semantic("'*' can only be counted, as Count(*); not in '" +
                              ExpressionText(expr) + "'.");
    }
    return Operand{"count(*)" + Filter(), JetType::jetLong, Form::value, {}};
  }

  if (SameName(info->jetName, "IIf") || SameName(info->jetName, "Switch")) {
    return Conditional(expr, SameName(info->jetName, "IIf"));
  }
  bool outerAggregate = inAggregate_;
  if (info->aggregate) inAggregate_ = true;
  auto operands = Operands(expr.args, 0);
  inAggregate_ = outerAggregate;
  if (!operands.ok()) return operands.status();
  std::vector<Operand> args = std::move(operands).value();
  if (SameName(info->jetName, "Sum") && IsIntegerField(args[0])) return IntegerFieldSum(args[0]);
  // Count of a value is SQLite's own count(), which counts what is not Null.
  if (SameName(info->jetName, "Count")) {
    return Operand{"count(" + Plain(args[0]) + ")" + Filter(), JetType::jetLong, Form::value, {}};
  }

  std::vector<JetType> types;
  std::string ungrouped;
  for (const Operand& arg : args) {
    types.push_back(arg.type);
    ungrouped = FirstUngrouped(ungrouped, arg.ungrouped);
  }
  JetType type =
      info->resultType != nullptr ? info->resultType(std::span(types)) : JetType::jetVariant;
  std::string kind = type == JetType::jetVariant ? ChosenKind(*info, args) : std::string();
  bool kindedArgument = false;
  for (const Operand& arg : args) kindedArgument = kindedArgument || !arg.kind.empty();
  if (type == JetType::jetVariant && kind.empty() && kindedArgument && !info->aggregate) {
    // The result's kind follows from its arguments' kinds (Int of a
    // CURRENCY is one), as its static type from their types.
    kind = std::string(functions::kResultKind) + "('" + std::string(info->jetName) + "'";
    for (const Operand& arg : args) kind += ", " + KindSql(arg);
    kind += ")";
  }
  // A function that takes types reads CURRENCY and DECIMAL in their own
  // forms; one that answers an argument as it is (Nz, Choose) gets its
  // arguments in the form of its result; any other, their amounts.
  std::string arguments = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) arguments += ", ";
    if (info->wantsArgTypes) {
      arguments += AsValue(args[i]);
    } else if (info->resultArgsFrom >= 0 && i >= static_cast<std::size_t>(info->resultArgsFrom)) {
      arguments += InFormOf(args[i], type, !kind.empty());
    } else {
      arguments += Plain(args[i]);
    }
  }
  if (info->wantsArgTypes) {
    for (const Operand& arg : args) arguments += ", " + KindSql(arg);
  }
  arguments += ")";
  if (info->aggregate) arguments += Filter();
  std::string sql = std::string(info->sqliteName) + arguments;
  // An aggregate of values whose type the data decides (Sum(Nz(c, 0)))
  // goes with the kind of its result, found by its companion.
  if (type == JetType::jetVariant && info->kindCompanion && !args.empty() &&
      !args[0].kind.empty()) {
    kind = std::string(info->sqliteName) + std::string(functions::kKindSuffix) + arguments;
  }
  if (info->aggregate) ungrouped.clear();
  // Min, Max, First, Last and Sum of a DECIMAL field keep its scale, as Abs does.
  int scale = -1;
  if (type == JetType::jetDecimal && !args.empty() && args[0].type == JetType::jetDecimal &&
      (info->resultType == functions::SameAsFirst || info->resultType == functions::SumType ||
       SameName(info->jetName, "Abs"))) {
    scale = args[0].scale;
  }
  return Operand{sql, type, Form::value, ungrouped, std::move(kind), scale};
}

// The kind of the value that Choose or Nz hands out, found as the function
// finds the value: the same call over the kinds of the choices.
std::string ExpressionTranslator::ChosenKind(const functions::FunctionInfo& info,
                                             const std::vector<Operand>& args) const {
  if (SameName(info.jetName, "Choose")) {
    std::string kind = std::string(info.sqliteName) + "(" + AsValue(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) kind += ", " + KindSql(args[i]);
    return kind + ")";
  }
  if (SameName(info.jetName, "Nz")) {
    // Without a replacement, Nz gives the empty text for Null.
    std::string replacement = args.size() > 1 ? KindSql(args[1]) : TypeCode(JetType::jetText);
    return "(CASE WHEN " + AsValue(args[0]) + " IS NULL THEN " + replacement + " ELSE " +
           KindSql(args[0]) + " END)";
  }
  return {};
}

// IIf and Switch as one CASE, so that only the branch chosen is evaluated
// (as Jet does): IIf(x = 0, 0, 1 / x) never divides by zero. An IIf in the
// else branch of an IIf joins the same CASE (IIf(a, 1, IIf(b, 2, 3)) is
// CASE WHEN a THEN 1 WHEN b THEN 2 ELSE 3 END), so that a long run of them
// nests no deeper than one, in SQLite's parser and in the translator. When
// the branches differ in type, the value keeps the kind of the branch that
// chose it: the kind is the same CASE over the branches' kinds.
Result<Operand> ExpressionTranslator::Conditional(const ast::Expr& expr, bool iif) {
  if (!iif && expr.args.size() % 2 != 0) {
    return Status::Semantic("Wrong number of arguments used with function '" + expr.function +
                            "' in query expression '" + ExpressionText(expr) +
                            "': it takes pairs of a condition and a value.");
  }
  std::vector<std::pair<Operand, Operand>> branches;  // condition, value
  std::optional<Operand> otherwise;                   // IIf's else
  const ast::Expr* call = &expr;
  while (true) {
    for (std::size_t i = 0; i + 1 < call->args.size(); i += 2) {
      auto condition = Translate(*call->args[i]);
      if (!condition.ok()) return condition;
      auto value = Translate(*call->args[i + 1]);
      if (!value.ok()) return value;
      branches.emplace_back(std::move(condition).value(), std::move(value).value());
    }
    if (!iif) break;
    const ast::Expr& last = *call->args[2];
    if (IsThreeArgumentIIf(last)) {
      call = &last;
      continue;
    }
    auto value = Translate(last);
    if (!value.ok()) return value;
    otherwise = std::move(value).value();
    break;
  }
  std::vector<JetType> types;
  std::string ungrouped;
  bool deterministic = true;
  for (const auto& [condition, value] : branches) {
    types.push_back(value.type);
    ungrouped = FirstUngrouped(ungrouped, FirstUngrouped(condition.ungrouped, value.ungrouped));
    deterministic = deterministic && Deterministic(condition.sql);
  }
  if (otherwise) {
    types.push_back(otherwise->type);
    ungrouped = FirstUngrouped(ungrouped, otherwise->ungrouped);
  }
  const JetType type = functions::ChoiceType(types);
  auto choose = [&](auto&& part) {
    std::string sql = "(CASE";
    for (const auto& [condition, value] : branches) {
      sql += " WHEN " + condition.sql + " THEN " + part(value);
    }
    if (otherwise) sql += " ELSE " + part(*otherwise);
    return sql + " END)";
  };
  // A condition that may answer differently when asked again (Rnd) could
  // give the kind of another branch than the value's: such a value keeps the
  // kind of its storage.
  const bool kinds = type == JetType::jetVariant && deterministic;
  // Each branch in the form of the result (a LONG beside a CURRENCY as
  // ten-thousandths), or in its own beside its kind.
  Operand result{choose([&](const Operand& o) { return InFormOf(o, type, kinds); }),
                 type,
                 Form::value,
                 ungrouped,
                 {}};
  if (kinds) result.kind = choose([](const Operand& o) { return KindSql(o); });
  // DECIMAL branches of one scale keep it (a field's, chosen or not).
  std::optional<int> shared;
  auto share = [&](const Operand& value) {
    if (value.type == JetType::jetNull) return;
    if (value.type != JetType::jetDecimal || (shared && *shared != value.scale)) {
      shared = -1;
    } else if (!shared) {
      shared = value.scale;
    }
  };
  for (const auto& [condition, value] : branches) share(value);
  if (otherwise) share(*otherwise);
  if (type == JetType::jetDecimal) result.scale = shared.value_or(-1);
  return result;
}

Result<Operand> ExpressionTranslator::InList(const ast::Expr& expr) {
  auto operands = Operands(expr.args, 0);
  if (!operands.ok()) return operands.status();
  const std::vector<Operand>& args = *operands;
  std::vector<const Operand*> all;
  all.reserve(args.size());
  for (const Operand& arg : args) all.push_back(&arg);
  const std::vector<std::string> values = Compared(all);
  bool text = false;
  std::string ungrouped = args[0].ungrouped;
  std::string list;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!Comparable(args[0].type, args[i].type)) return Mismatch(expr, args[0].type, args[i].type);
    text = text || IsTextType(args[i].type);
    if (i > 1) list += ", ";
    list += values[i];
    ungrouped = FirstUngrouped(ungrouped, args[i].ungrouped);
  }
  std::string value = values[0];
  if (text || IsTextType(args[0].type)) value = Collated(value);
  return Operand{"(" + value + (expr.negated ? " NOT IN (" : " IN (") + list + "))",
                 JetType::jetLong, Form::truth, ungrouped};
}

Result<Operand> ExpressionTranslator::Between(const ast::Expr& expr) {
  auto operands = Operands(expr.args, 0);
  if (!operands.ok()) return operands.status();
  const std::vector<Operand>& args = *operands;
  for (std::size_t i = 1; i < 3; ++i) {
    if (!Comparable(args[0].type, args[i].type)) return Mismatch(expr, args[0].type, args[i].type);
  }
  const Operand* three[] = {&args[0], &args[1], &args[2]};
  const std::vector<std::string> values = Compared(three);
  std::string value = values[0];
  if (IsTextType(args[0].type) || IsTextType(args[1].type) || IsTextType(args[2].type)) {
    value = Collated(value);
  }
  const std::string& low = values[1];
  const std::string& high = values[2];
  // Jet takes the bounds in either order.
  std::string sql = "((" + value + " BETWEEN " + low + " AND " + high + ") OR (" + value +
                    " BETWEEN " + high + " AND " + low + "))";
  if (expr.negated) sql = "(NOT " + sql + ")";
  return Operand{
      sql, JetType::jetLong, Form::truth,
      FirstUngrouped(args[0].ungrouped, FirstUngrouped(args[1].ungrouped, args[2].ungrouped))};
}

Result<Operand> ExpressionTranslator::Like(const ast::Expr& expr) {
  auto operands = Operands(expr.args, 0);
  if (!operands.ok()) return operands.status();
  const std::vector<Operand>& args = *operands;
  std::string sql = std::string(functions::kLike) + "(" + TextOperand(args[0]) + ", " +
                    TextOperand(args[1]) + ")";
  std::string ungrouped = FirstUngrouped(args[0].ungrouped, args[1].ungrouped);
  if (expr.negated) return Operand{"(NOT " + sql + ")", JetType::jetLong, Form::truth, ungrouped};
  return Operand{sql, JetType::jetLong, Form::boolValue, ungrouped};
}

Result<Operand> ExpressionTranslator::IsNull(const ast::Expr& expr) {
  auto operand = Translate(*expr.args[0]);
  if (!operand.ok()) return operand;
  return Operand{"(" + AsValue(*operand) + (expr.negated ? " IS NOT NULL)" : " IS NULL)"),
                 JetType::jetLong, Form::truth, operand->ungrouped};
}

// A subquery that refers to nothing outside it is a common table of the
// statement, so that subqueries nested in subqueries never nest in SQLite's
// parser; its SQL then only reads that table.
Result<TranslatedQuery> ExpressionTranslator::SubqueryOf(const ast::Expr& expr) {
  // A subquery has aggregates and groups of its own.
  TranslationContext::Saved saved = context_.SaveSelectState();
  int outer = context_.ExchangeOuterReferenceLevel(TranslationContext::kNoOuterReference);
  auto query = TranslateQuery(*expr.subquery, &scope_, context_);
  int reached = context_.ExchangeOuterReferenceLevel(outer);
  context_.NoteOuterReference(reached);
  context_.RestoreSelectState(saved);
  if (!query.ok()) return query.status();
  bool correlated = reached <= ScopeLevel(scope_);
  if (!correlated) query->sql = "SELECT * FROM " + context_.AddCommonTable(query->sql);
  return query;
}

Result<TranslatedQuery> ExpressionTranslator::OneFieldQuery(const ast::Expr& expr) {
  auto query = SubqueryOf(expr);
  if (!query.ok()) return query.status();
  if (query->fields.size() != 1) {
    return Status::Semantic("The subquery in '" + ExpressionText(expr) +
                            "' must select exactly one field; it selects " +
                            std::to_string(query->fields.size()) + ".");
  }
  return query;
}

// The operand and the one field of a subquery in the one form in which they
// compare: answers the operand's SQL, and wraps the query when its field
// changes form.
std::string ExpressionTranslator::ComparedWithField(const Operand& operand,
                                                    TranslatedQuery& query) {
  ResultField& field = query.fields[0];
  const JetType types[] = {operand.type, field.type};
  const JetType form = ComparisonForm(types);
  if (form == JetType::jetVariant && operand.kind.empty() && field.kindSqlName.empty()) {
    return AsValue(operand);
  }
  const std::string alias = QuoteIdentifier(context_.NewAlias());
  const std::string column = alias + "." + QuoteIdentifier(field.sqlName);
  const std::string fieldKind =
      field.kindSqlName.empty() ? "" : alias + "." + QuoteIdentifier(field.kindSqlName);
  const std::string converted = InForm(column, field.type, form, fieldKind);
  if (converted != column) {
    query.sql = "SELECT " + converted + " AS " + QuoteIdentifier(field.sqlName) + " FROM (" +
                query.sql + ") AS " + alias;
  }
  return InForm(AsValue(operand), operand.type, form, operand.kind);
}

// The value of a subquery's one record; more than one record fails the
// statement, as in Jet. A value whose type the data decides comes in its
// plain form (a CURRENCY as its amount), read by its storage class: its
// kind would take the subquery a second time.
Result<Operand> ExpressionTranslator::Subquery(const ast::Expr& expr) {
  auto query = OneFieldQuery(expr);
  if (!query.ok()) return query.status();
  std::string alias = QuoteIdentifier(context_.NewAlias());
  const ResultField& field = query->fields[0];
  const std::string column = alias + "." + QuoteIdentifier(field.sqlName);
  const std::string value = field.kindSqlName.empty()
                                ? column
                                : InForm(column, field.type, field.type,
                                         alias + "." + QuoteIdentifier(field.kindSqlName));
  return Operand{"(SELECT " + std::string(functions::kSingleRecord) + "(" + value +
                     ") FROM (SELECT * FROM (" + query->sql + ") LIMIT 2) AS " + alias + ")",
                 query->fields[0].type,
                 Form::value,
                 {},
                 {},
                 query->fields[0].scale};
}

Result<Operand> ExpressionTranslator::Exists(const ast::Expr& expr) {
  auto query = SubqueryOf(expr);
  if (!query.ok()) return query.status();
  return Operand{std::string(expr.negated ? "(NOT EXISTS (" : "(EXISTS (") + query->sql + "))",
                 JetType::jetLong,
                 Form::truth,
                 {}};
}

Result<Operand> ExpressionTranslator::InSubquery(const ast::Expr& expr) {
  auto operand = Translate(*expr.args[0]);
  if (!operand.ok()) return operand;
  auto query = OneFieldQuery(expr);
  if (!query.ok()) return query.status();
  JetType fieldType = query->fields[0].type;
  if (!Comparable(operand->type, fieldType)) return Mismatch(expr, operand->type, fieldType);
  std::string value = ComparedWithField(*operand, *query);
  if (IsTextType(operand->type) || IsTextType(fieldType)) value = Collated(value);
  return Operand{"(" + value + (expr.negated ? " NOT IN (" : " IN (") + query->sql + "))",
                 JetType::jetLong, Form::truth, operand->ungrouped};
}

// x op ANY (S) is True when x op s holds for some s, else Null when it is
// Null for some s, else False; x op ALL (S) is False when it fails for some
// s, else Null when it is Null for some s, else True.
Result<Operand> ExpressionTranslator::Quantified(const ast::Expr& expr) {
  auto operand = Translate(*expr.args[0]);
  if (!operand.ok()) return operand;
  auto query = OneFieldQuery(expr);
  if (!query.ok()) return query.status();
  JetType fieldType = query->fields[0].type;
  if (!Comparable(operand->type, fieldType)) return Mismatch(expr, operand->type, fieldType);
  bool text = IsTextType(operand->type) || IsTextType(fieldType);
  std::string value = ComparedWithField(*operand, *query);
  std::string sql =
      ContainsAggregate(*expr.args[0])
          ? QuantifiedByBounds(expr, value, query->sql, query->fields[0].sqlName, text)
          : QuantifiedByExists(expr, value, query->sql, query->fields[0].sqlName, text);
  return Operand{sql, JetType::jetLong, Form::truth, operand->ungrouped};
}

// The test of each record of the subquery for x.
std::string ExpressionTranslator::QuantifiedByExists(const ast::Expr& expr, const std::string& x,
                                                     const std::string& subquery,
                                                     const std::string& column, bool text) {
  std::string alias = context_.NewAlias();
  std::string field = QuoteIdentifier(alias) + "." + QuoteIdentifier(column);
  if (text) field = Collated(field);
  std::string test =
      "(" + x + " " + std::string(sql::OperatorOf(expr.op).sqlInfix) + " " + field + ")";
  std::string from = "SELECT 1 FROM (" + subquery + ") AS " + QuoteIdentifier(alias) + " WHERE ";
  if (expr.quantifier == ast::Quantifier::all) {
    return "(CASE WHEN EXISTS (" + from + "NOT " + test + ") THEN 0 WHEN EXISTS (" + from + test +
           " IS NULL) THEN NULL ELSE 1 END)";
  }
  return "(CASE WHEN EXISTS (" + from + test + ") THEN 1 WHEN EXISTS (" + from + test +
         " IS NULL) THEN NULL ELSE 0 END)";
}

// The same answer from the subquery's count, count of non-Null values,
// least and greatest value, for an x that holds an aggregate of the query
// around: SQLite cannot evaluate that inside the subquery.
std::string ExpressionTranslator::QuantifiedByBounds(const ast::Expr& expr, const std::string& x,
                                                     const std::string& subquery,
                                                     const std::string& column, bool text) {
  std::string quoted = QuoteIdentifier(column);
  auto over = [&](const std::string& aggregate) {
    return "(SELECT " + aggregate + " FROM (" + subquery + ") AS " +
           QuoteIdentifier(context_.NewAlias()) + ")";
  };
  std::string all = over("count(*)");
  std::string known = over("count(" + quoted + ")");
  auto bound = [&](const char* aggregate) {
    std::string sql = over(std::string(aggregate) + "(" + quoted + ")");
    return text ? Collated(sql) : sql;
  };
  std::string op(sql::OperatorOf(expr.op).sqlInfix);
  bool every = expr.quantifier == ast::Quantifier::all;
  bool above = expr.op == ast::Op::greater || expr.op == ast::Op::greaterEqual;
  std::string decides;  // holds when the answer is decided by the values that are known
  switch (expr.op) {
    case ast::Op::equal:
      if (!every) return "(" + (text ? Collated(x) : x) + " IN (" + subquery + "))";
      decides = "NOT (" + x + " = " + bound("min") + " AND " + x + " = " + bound("max") + ")";
      break;
    case ast::Op::notEqual:
      if (every) {
        return "(" + (text ? Collated(x) : x) + " NOT IN (" + subquery + "))";
      }
      decides = "(" + x + " <> " + bound("min") + " OR " + x + " <> " + bound("max") + ")";
      break;
    default: {
      // ALL: x must beat the greatest (for > and >=) or the least; ANY: the least or the greatest.
      const char* against = (every == above) ? "max" : "min";
      std::string test = "(" + x + " " + op + " " + bound(against) + ")";
      decides = every ? "NOT " + test : test;
      break;
    }
  }
  return "(CASE WHEN " + all + " = 0 THEN " + (every ? "1" : "0") + " WHEN " + x +
         " IS NULL THEN NULL WHEN " + decides + " THEN " + (every ? "0" : "1") + " WHEN " + known +
         " < " + all + " THEN NULL ELSE " + (every ? "1" : "0") + " END)";
}

}  // namespace

Result<TypedSql> TranslateExpression(const ast::Expr& expr, const Scope& scope,
                                     TranslationContext& context) {
  ExpressionTranslator translator(scope, context);
  auto operand = translator.Translate(expr);
  if (!operand.ok()) return operand.status();
  ENGINE_RETURN_IF_ERROR(translator.CheckGrouped(*operand));
  return TypedSql{AsValue(*operand), operand->type, false, operand->kind, operand->scale};
}

Result<std::string> TranslateCondition(const ast::Expr& expr, const Scope& scope,
                                       TranslationContext& context) {
  ExpressionTranslator translator(scope, context);
  auto operand = translator.Translate(expr);
  if (!operand.ok()) return operand.status();
  ENGINE_RETURN_IF_ERROR(translator.CheckGrouped(*operand));
  if (IsTextType(operand->type)) {
    return Status::Semantic("Data type mismatch in criteria expression '" + ExpressionText(expr) +
                            "': a text is no condition.");
  }
  return operand->sql;
}

}  // namespace engine::translate
