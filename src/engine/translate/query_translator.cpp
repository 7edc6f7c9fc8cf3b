#include "engine/translate/query_translator.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "engine/functions/function_table.h"
#include "engine/functions/operators.h"
#include "engine/functions/registry.h"
#include "engine/sql/ast_printer.h"
#include "engine/sql/nesting_limit.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/crosstab_translator.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/source_translator.h"
#include "engine/translate/type_rules.h"
#include "engine/translate/value_forms.h"

namespace engine::translate {

using ast::ExpressionText;

using sqlite::QuoteIdentifier;

namespace {

constexpr const char* kRankColumn = "jet_rank";
constexpr const char* kTotalColumn = "jet_total";

std::string ColumnName(std::size_t i) { return "c" + std::to_string(i); }
std::string KindColumnName(std::size_t i) { return "kind" + std::to_string(i); }
std::string KeyName(std::size_t i) { return "k" + std::to_string(i); }

std::string Collated(const std::string& sql) {
  return sql + " COLLATE " + functions::kGeneralCollation;
}

bool HasAggregate(const ast::Expr& expr) {
  if (expr.kind == ast::ExprKind::call) {
    const functions::FunctionInfo* info = functions::FindFunction(expr.function);
    if (info != nullptr && info->aggregate) return true;
  }
  for (const ast::ExprPtr& arg : expr.args) {
    if (arg != nullptr && HasAggregate(*arg)) return true;
  }
  return false;
}

// One result field while the SELECT list is translated.
struct Item {
  std::string sql;
  JetType type = JetType::jetVariant;
  std::string name;
  std::string kind;  // SQL of each value's kind, for a jetVariant item that has one
  // For a plain field (or one of a star): its source and field name, for
  // Jet's t.f names when two sources give the same name.
  const ScopeSource* source = nullptr;
  std::string fieldName;
  int scale = -1;  // a DECIMAL's, when known
};

// The catalog column whose stored values a result item reads as they are:
// a field of a table of the database or of an IN "file", its SQL nothing
// but the column. nullptr for any other item.
const catalog::Column* StoredColumnOf(const Item& item) {
  if (item.source == nullptr || item.source->table == nullptr) return nullptr;
  const ScopeColumn* column = item.source->FindColumn(item.fieldName);
  if (column == nullptr || column->column == nullptr) return nullptr;
  const std::string plain =
      QuoteIdentifier(item.source->sqlAlias) + "." + QuoteIdentifier(column->sqlName);
  return item.sql == plain ? column->column : nullptr;
}

struct OrderKey {
  std::string sql;
  JetType type = JetType::jetVariant;
  bool descending = false;
  // ORDER BY 2: the result field it sorts by (its index), whose column the
  // sort reads instead of computing the field again; -1 for an expression.
  int field = -1;
  std::string kind;  // an expression's: the SQL of its kind, when the data decides it
};

// ORDER BY n with a whole number n sorts by the n-th field of the result, as
// Jet does; the position of the field it names (from 0), or nullopt for an
// ORDER BY term that is no number.
std::optional<std::int64_t> OrderPosition(const ast::Expr& expr) {
  if (expr.kind != ast::ExprKind::literal || expr.literal.type() != JetType::jetLong) {
    return std::nullopt;
  }
  return expr.literal.AsInteger() - 1;
}

Status NoFieldAtPosition(const ast::Expr& expr, std::size_t fields) {
  return Status::Semantic("ORDER BY " + ExpressionText(expr) +
                          " names no field of the result: the query selects " +
                          std::to_string(fields) + " field(s), counted from 1.");
}

// `kind`, when not empty, is the SQL of the kind of a value whose type the
// data decides: such a value sorts in its plain form (a CURRENCY by its
// amount, not its count of ten-thousandths).
std::string OrderTerm(const std::string& sql, JetType type, bool descending,
                      const std::string& kind = {}) {
  std::string term = IsTextType(type) ? Collated(sql) : InForm(sql, type, type, kind);
  return descending ? term + " DESC" : term;
}

std::string NumberText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Translates one SELECT of a query (the ORDER BY of the whole query given
// when the query is this one SELECT).
class SelectTranslator {
 public:
  SelectTranslator(const ast::Select& select, const Scope* parent, TranslationContext& context)
      : select_(select), scope_(parent), context_(context) {}

  Result<TranslatedQuery> Translate(const std::vector<ast::OrderItem>* orderBy,
                                    const ast::Transform* transform);

 private:
  Status Sources();
  Status Grouping(const std::vector<ast::OrderItem>* orderBy, const ast::Transform* transform);
  Status Items();
  Status StarItems(const ast::Expr& star);
  void NameItems();
  Status Order(const std::vector<ast::OrderItem>& orderBy);
  Status DistinctRowKeys();
  std::string Body(bool withKeys) const;
  // The result's columns, quoted: every field, then the kinds of those that have one.
  std::string OutputColumns() const;
  // The quoted column of field i's kind; empty when its type is no data's.
  std::string KindColumnOf(std::size_t i) const {
    return items_[i].kind.empty() ? std::string() : QuoteIdentifier(KindColumnName(i));
  }
  Result<std::string> WithTop(const std::string& body) const;

  const ast::Select& select_;
  Scope scope_;
  TranslationContext& context_;
  std::string from_, where_, having_;
  std::vector<std::string> groupKeys_;   // the SQL of each GROUP BY expression
  std::vector<std::string> groupTerms_;  // as GROUP BY lists them
  std::vector<Item> items_;
  std::vector<TranslationContext::NamedExpression> aliases_;
  std::vector<OrderKey> order_;
  bool distinct_ = false;
  // HAVING without GROUP BY, with aggregates only there: SQLite needs an
  // aggregate in the SELECT list too, so a hidden one is added and dropped
  // again around it (such a query gives at most one record).
  bool hiddenAggregate_ = false;
};

Status SelectInto(const ast::Select& select) {
  return Status::Semantic("A SELECT ... INTO query makes the table '" + *select.intoTable +
                          "', which changes data; it cannot be opened as a list of records.");
}

// The parts of a SELECT that the tree must hold, so that a malformed tree
// fails instead of being read through a null pointer.
bool WellFormed(const ast::Select& select, const std::vector<ast::OrderItem>* orderBy,
                const ast::Transform* transform) {
  for (const ast::SelectItem& item : select.items) {
    if (item.expr == nullptr) return false;
  }
  for (const ast::ExprPtr& expr : select.groupBy) {
    if (expr == nullptr) return false;
  }
  for (const ast::SourcePtr& source : select.from) {
    if (source == nullptr) return false;
  }
  if (orderBy != nullptr) {
    for (const ast::OrderItem& order : *orderBy) {
      if (order.expr == nullptr) return false;
    }
  }
  if (transform != nullptr) {
    if (transform->aggregate == nullptr || transform->pivot == nullptr) return false;
    for (const ast::ExprPtr& entry : transform->pivotIn) {
      if (entry == nullptr) return false;
    }
  }
  return !select.items.empty();
}

Result<TranslatedQuery> SelectTranslator::Translate(const std::vector<ast::OrderItem>* orderBy,
                                                    const ast::Transform* transform) {
  if (!WellFormed(select_, orderBy, transform)) return Status::Internal("A malformed SELECT.");
  if (select_.intoTable.has_value()) return SelectInto(select_);
  context_.ResetSelectState();
  ENGINE_RETURN_IF_ERROR(Sources());
  ENGINE_RETURN_IF_ERROR(Grouping(orderBy, transform));
  ENGINE_RETURN_IF_ERROR(Items());
  if (transform != nullptr) {
    auto columns = TranslateCrosstabColumns(*transform, scope_, from_, where_, context_);
    if (!columns.ok()) return columns.status();
    for (CrosstabColumn& column : *columns) {
      items_.push_back(
          Item{std::move(column.sql), column.type, std::move(column.name), {}, nullptr, {}, -1});
    }
  }
  if (select_.having != nullptr) {
    context_.aggregatesAllowed = true;
    auto having = TranslateCondition(*select_.having, scope_, context_);
    if (!having.ok()) return having.status();
    having_ = std::move(having).value();
  }
  distinct_ = select_.quantifier == ast::SetQuantifier::distinct;
  if (select_.quantifier == ast::SetQuantifier::distinctRow && !context_.grouped) {
    ENGINE_RETURN_IF_ERROR(DistinctRowKeys());
  }
  if (orderBy != nullptr) ENGINE_RETURN_IF_ERROR(Order(*orderBy));

  TranslatedQuery query;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const ScopeColumn* column =
        items_[i].source != nullptr ? items_[i].source->FindColumn(items_[i].fieldName) : nullptr;
    ResultField field{items_[i].name,
                      ColumnName(i),
                      items_[i].type,
                      items_[i].kind.empty() ? "" : KindColumnName(i),
                      column != nullptr ? column->column : nullptr,
                      items_[i].scale,
                      nullptr,
                      {}};
    if (const catalog::Column* stored = StoredColumnOf(items_[i])) {
      field.storedColumn = stored;
      field.storedSchema = items_[i].source->schema;
      field.storedTable = items_[i].source->table;
    }
    query.fields.push_back(std::move(field));
  }
  if (select_.top.has_value()) {
    auto sql = WithTop(Body(true));
    if (!sql.ok()) return sql.status();
    query.sql = std::move(sql).value();
  } else {
    query.sql = Body(false);
    if (!order_.empty()) {
      query.sql += " ORDER BY ";
      for (std::size_t i = 0; i < order_.size(); ++i) {
        if (i > 0) query.sql += ", ";
        const OrderKey& key = order_[i];
        if (key.field >= 0) {
          const auto field = static_cast<std::size_t>(key.field);
          query.sql += OrderTerm(QuoteIdentifier(ColumnName(field)), key.type, key.descending,
                                 KindColumnOf(field));
        } else {
          query.sql += OrderTerm(key.sql, key.type, key.descending, key.kind);
        }
      }
    }
  }
  if (hiddenAggregate_) query.sql = "SELECT " + OutputColumns() + " FROM (" + query.sql + ")";
  context_.ResetSelectState();
  return query;
}

Status SelectTranslator::Sources() {
  auto from = TranslateFrom(select_.from, scope_, context_);
  if (!from.ok()) return from.status();
  from_ = std::move(from).value();
  if (select_.where != nullptr) {
    auto where = TranslateCondition(*select_.where, scope_, context_);
    if (!where.ok()) return where.status();
    where_ = std::move(where).value();
  }
  return Status::Ok();
}

Status SelectTranslator::Grouping(const std::vector<ast::OrderItem>* orderBy,
                                  const ast::Transform* transform) {
  bool aggregates =
      transform != nullptr || (select_.having != nullptr && HasAggregate(*select_.having));
  for (const ast::SelectItem& item : select_.items) {
    aggregates = aggregates || HasAggregate(*item.expr);
  }
  if (orderBy != nullptr) {
    for (const ast::OrderItem& order : *orderBy) {
      aggregates = aggregates || HasAggregate(*order.expr);
    }
  }
  if (select_.having != nullptr && !aggregates && select_.groupBy.empty()) {
    return Status::Semantic("The HAVING clause '" + ExpressionText(*select_.having) +
                            "' belongs to a query that groups records: it needs GROUP BY or an "
                            "aggregate function.");
  }
  bool grouped = aggregates || !select_.groupBy.empty();
  if (select_.having != nullptr && select_.groupBy.empty()) {
    bool itemAggregates = false;
    for (const ast::SelectItem& item : select_.items) {
      itemAggregates = itemAggregates || HasAggregate(*item.expr);
    }
    hiddenAggregate_ = !itemAggregates;
  }
  // Expressions repeated from the GROUP BY (and ORDER BY terms matched to
  // DISTINCT items) are recognised by their SQL, so equal literals share a parameter.
  context_.shareEqualParameters = grouped || select_.quantifier == ast::SetQuantifier::distinct;
  for (const ast::ExprPtr& expr : select_.groupBy) {
    auto key = TranslateExpression(*expr, scope_, context_);
    if (!key.ok()) return key.status();
    // A value whose type the data decides groups by its plain form: a
    // CURRENCY by its amount, not its count of ten-thousandths.
    groupTerms_.push_back(IsTextType(key->type)
                              ? Collated(key->sql)
                              : InForm(key->sql, key->type, key->type, key->kind));
    groupKeys_.push_back(std::move(key->sql));
  }
  context_.grouped = grouped;
  context_.groupKeys = &groupKeys_;
  return Status::Ok();
}

Status SelectTranslator::Items() {
  context_.aggregatesAllowed = true;
  context_.selectAliases = &aliases_;
  for (const ast::SelectItem& item : select_.items) {
    if (item.expr->kind == ast::ExprKind::star) {
      ENGINE_RETURN_IF_ERROR(StarItems(*item.expr));
      continue;
    }
    auto translated = TranslateExpression(*item.expr, scope_, context_);
    if (!translated.ok()) return translated.status();
    Item added{translated->sql,  translated->type, item.alias, translated->kind, nullptr, {},
               translated->scale};
    if (item.expr->kind == ast::ExprKind::name) {
      auto resolved = scope_.Resolve(item.expr->name);
      if (resolved.ok() && resolved->depth == 0) {
        added.source = resolved->source;
        added.fieldName = resolved->column->name;
      }
    }
    if (!item.alias.empty()) {
      aliases_.push_back({item.alias, translated->sql, translated->type});
    }
    items_.push_back(std::move(added));
  }
  NameItems();
  return Status::Ok();
}

Status SelectTranslator::StarItems(const ast::Expr& star) {
  auto add = [&](const ScopeSource& source) -> Status {
    for (const ScopeColumn& column : source.columns) {
      std::string sql = QuoteIdentifier(source.sqlAlias) + "." + QuoteIdentifier(column.sqlName);
      if (context_.grouped) {
        bool inGroup = false;
        for (const std::string& key : groupKeys_) inGroup = inGroup || key == sql;
        if (!inGroup) {
          return Status::Semantic("The query does not include the field '" + column.name +
                                  "' (selected with '*') as part of an aggregate function or "
                                  "of its GROUP BY clause.");
        }
      }
      std::string kind;
      if (!column.kindSqlName.empty()) {
        kind = QuoteIdentifier(source.sqlAlias) + "." + QuoteIdentifier(column.kindSqlName);
      }
      items_.push_back(
          Item{sql, column.type, {}, std::move(kind), &source, column.name, column.scale});
    }
    return Status::Ok();
  };
  if (star.name.empty()) {
    if (scope_.sources().empty()) {
      return Status::Semantic("SELECT * needs a FROM clause with at least one table.");
    }
    for (const ScopeSource& source : scope_.sources()) ENGINE_RETURN_IF_ERROR(add(source));
    return Status::Ok();
  }
  const ScopeSource* source = nullptr;
  for (const ScopeSource& candidate : scope_.sources()) {
    if (catalog::FoldName(candidate.name) == catalog::FoldName(JoinName(star.name))) {
      source = &candidate;
    }
  }
  if (source == nullptr) {
    return Status::Semantic("Unknown table '" + JoinName(star.name) + "' in '" +
                            ExpressionText(star) + "'.");
  }
  return add(*source);
}

// Jet's result names: the alias; a field's own name, also when the SELECT
// wrote it qualified (t.a is named a); for the rest Expr1000 plus the
// field's position in the result, as Jet numbers them (SELECT a, Count(*)
// names its second field Expr1001). A field keeps the qualified form t.a
// only where its own name would be another result field's name too: a field
// of that name from another source, or an alias.
void SelectTranslator::NameItems() {
  std::vector<std::string> plain(items_.size());
  std::vector<bool> aliased(items_.size());
  for (std::size_t position = 0; position < items_.size(); ++position) {
    const Item& item = items_[position];
    aliased[position] = !item.name.empty();
    plain[position] = aliased[position]        ? item.name
                      : item.source != nullptr ? item.fieldName
                                               : "Expr" + std::to_string(1000 + position);
  }
  for (std::size_t position = 0; position < items_.size(); ++position) {
    Item& item = items_[position];
    if (aliased[position]) continue;
    item.name = plain[position];
    if (item.source == nullptr) continue;
    // Two fields of one source share their qualified form too: it would not help.
    std::string folded = catalog::FoldName(item.name);
    bool shared = false;
    for (std::size_t other = 0; other < items_.size() && !shared; ++other) {
      bool sameSource = !aliased[other] && items_[other].source == item.source;
      shared = other != position && !sameSource && catalog::FoldName(plain[other]) == folded;
    }
    if (shared) item.name = item.source->name + "." + item.fieldName;
  }
}

Status SelectTranslator::Order(const std::vector<ast::OrderItem>& orderBy) {
  context_.aggregatesAllowed = context_.grouped;
  for (const ast::OrderItem& order : orderBy) {
    if (std::optional<std::int64_t> position = OrderPosition(*order.expr)) {
      if (*position < 0 || *position >= static_cast<std::int64_t>(items_.size())) {
        return NoFieldAtPosition(*order.expr, items_.size());
      }
      const Item& item = items_[static_cast<std::size_t>(*position)];
      order_.push_back(
          OrderKey{item.sql, item.type, order.descending, static_cast<int>(*position), {}});
      continue;
    }
    auto key = TranslateExpression(*order.expr, scope_, context_);
    if (!key.ok()) return key.status();
    if (distinct_ && order.expr->kind != ast::ExprKind::literal) {
      // Jet orders DISTINCT results only by fields that the result holds.
      bool selected = false;
      for (const Item& item : items_) selected = selected || item.sql == key->sql;
      if (!selected) {
        return Status::Semantic("The ORDER BY expression '" + ExpressionText(*order.expr) +
                                "' conflicts with DISTINCT: it is no field of the result.");
      }
    }
    order_.push_back(
        OrderKey{std::move(key->sql), key->type, order.descending, -1, std::move(key->kind)});
  }
  return Status::Ok();
}

// DISTINCTROW: on more than one source, records that agree in every field of
// the sources whose fields are selected appear once.
Status SelectTranslator::DistinctRowKeys() {
  if (scope_.sources().size() < 2) return Status::Ok();
  std::set<const ScopeSource*> used;
  for (const Item& item : items_) {
    for (const ScopeSource& source : scope_.sources()) {
      std::string prefix = QuoteIdentifier(source.sqlAlias) + ".";
      if (item.sql.find(prefix) != std::string::npos) used.insert(&source);
    }
  }
  for (const ScopeSource& source : scope_.sources()) {
    if (used.count(&source) == 0) continue;
    for (const ScopeColumn& column : source.columns) {
      std::string sql = QuoteIdentifier(source.sqlAlias) + "." + QuoteIdentifier(column.sqlName);
      groupTerms_.push_back(IsTextType(column.type) ? Collated(sql) : sql);
    }
  }
  return Status::Ok();
}

std::string SelectTranslator::OutputColumns() const {
  std::string columns;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    columns += (i > 0 ? ", " : "") + QuoteIdentifier(ColumnName(i));
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].kind.empty()) columns += ", " + QuoteIdentifier(KindColumnName(i));
  }
  return columns;
}

std::string SelectTranslator::Body(bool withKeys) const {
  std::string sql = distinct_ ? "SELECT DISTINCT " : "SELECT ";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) sql += ", ";
    const Item& item = items_[i];
    sql += (IsTextType(item.type) ? Collated(item.sql) : item.sql) + " AS " +
           QuoteIdentifier(ColumnName(i));
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].kind.empty())
      sql += ", " + items_[i].kind + " AS " + QuoteIdentifier(KindColumnName(i));
  }
  if (hiddenAggregate_) sql += ", count(*) AS " + QuoteIdentifier("jet_group");
  if (withKeys && !distinct_) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (order_[i].field >= 0) continue;  // sorted by the field's own column
      // In its plain form, by which it sorts.
      sql += ", " + InForm(order_[i].sql, order_[i].type, order_[i].type, order_[i].kind) + " AS " +
             QuoteIdentifier(KeyName(i));
    }
  }
  if (!from_.empty()) sql += " FROM " + from_;
  if (!where_.empty()) sql += " WHERE " + where_;
  if (!groupTerms_.empty()) {
    sql += " GROUP BY ";
    for (std::size_t i = 0; i < groupTerms_.size(); ++i) {
      if (i > 0) sql += ", ";
      sql += groupTerms_[i];
    }
  }
  if (!having_.empty()) sql += " HAVING " + having_;
  return sql;
}

// TOP n [PERCENT]: with an ORDER BY, the records ranked within the first n
// (so ties with the n-th come too); without one, the first n.
Result<std::string> SelectTranslator::WithTop(const std::string& body) const {
  const ast::Top& top = *select_.top;
  if (!(top.count > 0) || (top.percent && top.count > 100) ||
      (!top.percent && top.count != std::floor(top.count))) {
    return Status::Semantic("TOP " + NumberText(top.count) + (top.percent ? " PERCENT" : "") +
                            " is no valid number of records: TOP takes a whole number above 0, "
                            "TOP ... PERCENT a number above 0 up to 100.");
  }
  const std::string columns = OutputColumns();
  if (order_.empty() && !top.percent) {
    // A count beyond any table's size lists everything.
    std::string limit =
        top.count >= 1e18 ? "-1" : std::to_string(static_cast<std::int64_t>(top.count));
    return "SELECT " + columns + " FROM (" + body + ") LIMIT " + limit;
  }
  // The ORDER BY terms over the inner query's columns.
  std::string terms;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    std::string column;
    std::string kind;
    if (order_[i].field >= 0) {
      const auto field = static_cast<std::size_t>(order_[i].field);
      column = QuoteIdentifier(ColumnName(field));
      kind = KindColumnOf(field);
    } else if (distinct_) {
      for (std::size_t j = 0; j < items_.size() && column.empty(); ++j) {
        if (items_[j].sql == order_[i].sql) {
          column = QuoteIdentifier(ColumnName(j));
          kind = KindColumnOf(j);
        }
      }
      if (column.empty()) column = order_[i].sql;  // a constant
    } else {
      column = QuoteIdentifier(KeyName(i));  // already in its plain form
    }
    if (i > 0) terms += ", ";
    terms += OrderTerm(column, order_[i].type, order_[i].descending, kind);
  }
  std::string rank =
      order_.empty() ? "ROW_NUMBER() OVER ()" : "RANK() OVER (ORDER BY " + terms + ")";
  std::string ranked = "SELECT *, " + rank + " AS " + QuoteIdentifier(kRankColumn);
  std::string limit = NumberText(top.count);
  if (top.percent) {
    ranked += ", COUNT(*) OVER () AS " + QuoteIdentifier(kTotalColumn);
    // The number of records rounded up: n * p / 100, plus one when it has a fraction.
    std::string share =
        "(" + QuoteIdentifier(kTotalColumn) + " * " + NumberText(top.count) + " / 100.0)";
    limit = "(CAST(" + share + " AS INTEGER) + (" + share + " > CAST(" + share + " AS INTEGER)))";
  }
  ranked += " FROM (" + body + ")";
  std::string sql = "SELECT " + columns + " FROM (" + ranked + ") WHERE " +
                    QuoteIdentifier(kRankColumn) + " <= " + limit;
  if (!terms.empty()) sql += " ORDER BY " + terms;
  return sql;
}

// ---- UNION ----------------------------------------------------------------

bool IsSimpleSelect(const ast::Select& select) { return !select.top.has_value(); }

// The ORDER BY of a union over its result fields. A compound SELECT sorts
// only by its columns as they are, so a field whose type the data decides,
// which sorts in its plain form, sets `sortsOutside`: the union is then
// sorted as a query of its own.
Result<std::string> UnionOrder(const std::vector<ast::OrderItem>& orderBy,
                               const std::vector<ResultField>& fields, bool& sortsOutside) {
  std::string sql;
  for (const ast::OrderItem& order : orderBy) {
    if (order.expr == nullptr) return Status::Internal("A malformed ORDER BY.");
    const ResultField* found = nullptr;
    if (std::optional<std::int64_t> position = OrderPosition(*order.expr)) {
      if (*position < 0 || *position >= static_cast<std::int64_t>(fields.size())) {
        return NoFieldAtPosition(*order.expr, fields.size());
      }
      found = &fields[static_cast<std::size_t>(*position)];
    } else if (order.expr->kind == ast::ExprKind::name && !order.expr->name.empty()) {
      std::string wanted = catalog::FoldName(JoinName(order.expr->name));
      std::string last = catalog::FoldName(order.expr->name.back());
      for (const ResultField& field : fields) {
        std::string name = catalog::FoldName(field.name);
        if (found == nullptr && (name == wanted || name == last)) found = &field;
      }
    }
    if (found == nullptr) {
      return Status::Semantic("The ORDER BY of a UNION query must name a field of its result; '" +
                              ExpressionText(*order.expr) + "' is none.");
    }
    sql += sql.empty() ? " ORDER BY " : ", ";
    sql += OrderTerm(QuoteIdentifier(found->sqlName), found->type, order.descending,
                     found->kindSqlName.empty() ? "" : QuoteIdentifier(found->kindSqlName));
    sortsOutside = sortsOutside || !found->kindSqlName.empty();
  }
  return sql;
}

// The columns of one SELECT of a UNION as the union's fields read them: a
// value that is no text in its kind's text form where the field is text
// (the union mixes text with other kinds), and the kind of each value where
// the field's type is jetVariant. Empty when the SELECT's own columns serve.
std::string UnionMemberColumns(const TranslatedQuery& member,
                               const std::vector<ResultField>& fields) {
  bool adjusted = false;
  std::string values;
  std::string kinds;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const ResultField& own = member.fields[f];
    const std::string column = QuoteIdentifier(ColumnName(f));
    const std::string ownKind = own.kindSqlName.empty()
                                    ? std::to_string(ArgumentTypeCode(own.type, own.scale))
                                    : QuoteIdentifier(own.kindSqlName);
    values += f > 0 ? ", " : "";
    if (IsTextType(fields[f].type) && !IsTextType(own.type) && own.type != JetType::jetNull) {
      std::string text(functions::kText);
      text += "(";
      text += column;
      text += ", ";
      text += ownKind;
      text += ")";
      values += Collated(text);
      values += " AS " + column;
      adjusted = true;
    } else {
      // A LONG beside a CURRENCY as ten-thousandths, a number beside a DECIMAL as one.
      const std::string converted =
          fields[f].kindSqlName.empty() ? InForm(column, own.type, fields[f].type) : column;
      values += converted;
      if (converted != column) {
        values += " AS ";
        values += column;
        adjusted = true;
      }
    }
    if (!fields[f].kindSqlName.empty()) {
      kinds += ", " + ownKind + " AS " + QuoteIdentifier(fields[f].kindSqlName);
      adjusted = adjusted || own.kindSqlName.empty();
    } else {
      adjusted = adjusted || !own.kindSqlName.empty();
    }
  }
  return adjusted ? values + kinds : std::string();
}

Result<TranslatedQuery> TranslateUnion(const ast::Query& query, const Scope* parent,
                                       TranslationContext& context) {
  std::vector<TranslatedQuery> members;
  for (std::size_t i = 0; i < query.selects.size(); ++i) {
    SelectTranslator translator(query.selects[i], parent, context);
    auto member = translator.Translate(nullptr, nullptr);
    if (!member.ok()) return member.status();
    if (i > 0 && member->fields.size() != members[0].fields.size()) {
      return Status::Semantic(
          "The number of fields in the SELECTs of the UNION query does not match: the first "
          "selects " +
          std::to_string(members[0].fields.size()) + ", SELECT " + std::to_string(i + 1) +
          " selects " + std::to_string(member->fields.size()) + ".");
    }
    members.push_back(std::move(member).value());
  }
  TranslatedQuery result;
  result.fields = members[0].fields;
  for (std::size_t f = 0; f < result.fields.size(); ++f) {
    ResultField& field = result.fields[f];
    for (std::size_t i = 1; i < members.size(); ++i) {
      field.type = UnionType(field.type, members[i].fields[f].type);
      if (field.scale != members[i].fields[f].scale) field.scale = -1;
    }
    // A field of the union is no table's field: its values come from every
    // SELECT of the union.
    field.column = nullptr;
    field.storedColumn = nullptr;
    field.storedTable = nullptr;
    field.storedSchema.clear();
    field.kindSqlName = field.type == JetType::jetVariant ? KindColumnName(f) : "";
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) result.sql += query.unionAll[i - 1] ? " UNION ALL " : " UNION ";
    std::string columns = UnionMemberColumns(members[i], result.fields);
    if (!columns.empty()) {
      result.sql += "SELECT " + columns + " FROM (" + members[i].sql + ")";
    } else {
      result.sql += IsSimpleSelect(query.selects[i]) ? members[i].sql
                                                     : "SELECT * FROM (" + members[i].sql + ")";
    }
  }
  bool sortsOutside = false;
  auto order = UnionOrder(query.orderBy, result.fields, sortsOutside);
  if (!order.ok()) return order.status();
  if (sortsOutside) result.sql = "SELECT * FROM (" + result.sql + ")";
  result.sql += *order;
  return result;
}

}  // namespace

Result<TranslatedQuery> TranslateQuery(const ast::Query& query, const Scope* parent,
                                       TranslationContext& context) {
  sql::NestingGuard guard(context.depth);
  if (guard.TooDeep()) return sql::TooComplex();
  if (query.selects.empty()) return Status::Internal("A query without a SELECT.");
  if (query.selects.size() > 1) return TranslateUnion(query, parent, context);
  SelectTranslator translator(query.selects[0], parent, context);
  return translator.Translate(&query.orderBy, nullptr);
}

Result<TranslatedQuery> TranslateSelectStatement(const ast::SelectStatement& statement,
                                                 TranslationContext& context,
                                                 const ParameterBinding& binding) {
  Scope parameters;
  ENGINE_RETURN_IF_ERROR(
      DeclareParameters(statement.parameters, binding, "query", context, parameters));
  const Scope* parent = statement.parameters.empty() ? nullptr : &parameters;
  if (const auto* query = std::get_if<ast::Query>(&statement.body)) {
    return TranslateQuery(*query, parent, context);
  }
  const auto& transform = std::get<ast::Transform>(statement.body);
  if (transform.select.selects.size() != 1) {
    return Status::Semantic("The SELECT of a TRANSFORM query cannot be a UNION.");
  }
  if (parent != nullptr && transform.pivotIn.empty() &&
      binding.mode == ParameterBinding::Mode::asFields) {
    // Its columns would be read from the data, which needs the parameter
    // values: the check covers its SELECT.
    return TranslateQuery(transform.select, parent, context);
  }
  SelectTranslator translator(transform.select.selects[0], parent, context);
  return translator.Translate(&transform.select.orderBy, &transform);
}

}  // namespace engine::translate
