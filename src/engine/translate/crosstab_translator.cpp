#include "engine/translate/crosstab_translator.h"

#include <utility>

#include "engine/functions/registry.h"
#include "engine/sql/ast_printer.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/value_forms.h"
#include "engine/values/text_form.h"

namespace engine::translate {

using ast::ExpressionText;

namespace {

// Jet's limit of fields in one query.
constexpr std::size_t kMaxPivotColumns = 254;

Status TooManyColumns(std::size_t count) {
  return Status::Semantic("The crosstab query would have " + std::to_string(count) +
                          " pivot columns; at most " + std::to_string(kMaxPivotColumns) +
                          " are possible. Narrow it with PIVOT ... IN (...).");
}

// The value of an IN list entry: a literal, or a negated number.
Result<Value> ListValue(const ast::Expr& expr) {
  if (expr.kind == ast::ExprKind::literal) return expr.literal;
  if (expr.kind == ast::ExprKind::unary && expr.op == ast::Op::negate &&
      expr.args[0]->kind == ast::ExprKind::literal) {
    const Value& v = expr.args[0]->literal;
    switch (v.type()) {
      case JetType::jetByte:
      case JetType::jetShort:
      case JetType::jetLong:
        return Value::Long(static_cast<std::int32_t>(-v.AsInteger()));
      case JetType::jetDouble:
        return Value::Double(-v.AsDouble());
      default:
        break;
    }
  }
  return Status::Semantic("The PIVOT ... IN list takes constant values; '" + ExpressionText(expr) +
                          "' is none.");
}

// The distinct pivot values of the data, in sort order (Null first).
Result<std::vector<Value>> DataValues(const TypedSql& pivot, const std::string& from,
                                      const std::string& where, TranslationContext& context) {
  std::string key =
      IsTextType(pivot.type) ? pivot.sql + " COLLATE " + functions::kGeneralCollation : pivot.sql;
  std::string sql = "SELECT DISTINCT " + key + " FROM " + from;
  if (!where.empty()) sql += " WHERE " + where;
  sql += " ORDER BY 1";
  auto values = context.host().ReadPivotValues(context.WithCommonTables(sql), context.parameters(),
                                               pivot.type, kMaxPivotColumns);
  if (!values.ok()) return values.status();
  if (values->size() > kMaxPivotColumns) return TooManyColumns(kMaxPivotColumns + 1);
  return values;
}

}  // namespace

Result<std::vector<CrosstabColumn>> TranslateCrosstabColumns(const ast::Transform& transform,
                                                             const Scope& scope,
                                                             const std::string& from,
                                                             const std::string& where,
                                                             TranslationContext& context) {
  TranslationContext::Saved saved = context.SaveSelectState();
  context.ResetSelectState();
  auto pivot = TranslateExpression(*transform.pivot, scope, context);
  context.RestoreSelectState(saved);
  if (!pivot.ok()) return pivot.status();
  // A pivot whose type the data decides pivots on its plain values (a
  // CURRENCY's amount, not its count of ten-thousandths).
  pivot->sql = InForm(pivot->sql, pivot->type, pivot->type, pivot->kind);
  pivot->kind.clear();

  std::vector<Value> values;
  if (transform.pivotIn.empty()) {
    if (from.empty()) return Status::Semantic("A crosstab query needs a FROM clause.");
    auto found = DataValues(*pivot, from, where, context);
    if (!found.ok()) return found.status();
    values = std::move(found).value();
  } else {
    if (transform.pivotIn.size() > kMaxPivotColumns) {
      return TooManyColumns(transform.pivotIn.size());
    }
    for (const ast::ExprPtr& entry : transform.pivotIn) {
      auto value = ListValue(*entry);
      if (!value.ok()) return value.status();
      values.push_back(std::move(value).value());
    }
  }

  std::vector<CrosstabColumn> columns;
  for (const Value& value : values) {
    std::string filter;
    if (value.IsNull()) {
      filter = pivot->sql + " IS NULL";
    } else {
      std::string parameter = context.AddParameter(value);
      if (IsTextType(pivot->type) || IsTextType(value.type())) {
        parameter += std::string(" COLLATE ") + functions::kGeneralCollation;
      }
      // An IN list's number and the pivot in the one form in which they compare.
      const JetType types[] = {pivot->type, value.type()};
      const JetType form = ComparisonForm(types);
      if (form != JetType::jetVariant) {
        filter =
            InForm(pivot->sql, pivot->type, form) + " = " + InForm(parameter, value.type(), form);
      } else {
        filter = pivot->sql + " = " + parameter;
      }
    }
    context.aggregateFilter = filter;
    context.aggregatesAllowed = true;
    auto cell = TranslateExpression(*transform.aggregate, scope, context);
    context.aggregateFilter.clear();
    if (!cell.ok()) return cell.status();
    CrosstabColumn column;
    column.name = value.IsNull() ? "<>" : VariantText(value);
    // A group without a record of this value shows an empty cell.
    column.sql =
        "(CASE WHEN count(*) FILTER (WHERE " + filter + ") > 0 THEN " + cell->sql + " END)";
    column.type = cell->type;
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace engine::translate
