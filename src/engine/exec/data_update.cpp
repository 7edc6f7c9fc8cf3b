#include "engine/exec/data_update.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/exec/data_failure.h"
#include "engine/exec/data_literal.h"
#include "engine/exec/data_target.h"
#include "engine/exec/database_host.h"
#include "engine/exec/store_call.h"
#include "engine/exec/table_rules.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/parameter_scope.h"
#include "engine/translate/scope.h"
#include "engine/translate/source_translator.h"
#include "engine/translate/translation_context.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using translate::JoinName;
using translate::ResolvedField;
using translate::Scope;
using translate::ScopeSource;
using translate::TranslateCondition;
using translate::TranslateExpression;
using translate::TranslateSource;
using translate::TranslationContext;
using translate::TypedSql;

using sqlite::QuoteIdentifier;
using sqlite::QuoteQualified;

namespace {

constexpr const char* kTargetAlias = "\"update_target\"";
constexpr const char* kRowsAlias = "\"update_rows\"";
constexpr const char* kRowKey = "\"update_key\"";

struct FieldSet {
  const ScopeSource* source = nullptr;  // the table of the field
  const catalog::Column* column = nullptr;
  const ast::Expr* value = nullptr;
};

struct UpdatePlan {
  std::vector<const ScopeSource*> sources;  // the tables whose fields are set, in order
  std::vector<FieldSet> sets;
};

Status CheckSetField(const ResolvedField& field, const std::string& written,
                     const UpdatePlan& plan) {
  if (field.depth != 0 || field.source->table == nullptr || field.column->column == nullptr) {
    return Status::Semantic("The field '" + written +
                            "' cannot be updated: it does not belong to a table.");
  }
  if (field.column->column->counter) {
    return Status::Semantic("The field '" + written +
                            "' is a COUNTER field; its numbers cannot be updated.");
  }
  for (const FieldSet& set : plan.sets) {
    if (set.column == field.column->column) {
      return Status::Semantic("The field '" + written + "' is set twice in the UPDATE statement.");
    }
  }
  return Status::Ok();
}

Result<UpdatePlan> PlanUpdate(const ast::Update& update, const Scope& scope) {
  UpdatePlan plan;
  for (const ast::Assignment& assignment : update.assignments) {
    const ast::Expr& target = *assignment.target;
    std::string written = JoinName(target.name);
    if (target.kind != ast::ExprKind::name) {
      return Status::Syntax("The UPDATE statement sets something that is not a field.");
    }
    auto field = scope.Resolve(target.name);
    if (!field.ok()) return field.status();
    ENGINE_RETURN_IF_ERROR(CheckSetField(*field, written, plan));
    if (std::find(plan.sources.begin(), plan.sources.end(), field->source) == plan.sources.end()) {
      plan.sources.push_back(field->source);
    }
    plan.sets.push_back(FieldSet{field->source, field->column->column, assignment.value.get()});
  }
  if (plan.sets.empty()) return Status::Syntax("The UPDATE statement sets no field.");
  return plan;
}

// The new value of one field: a literal converted here and bound, or the
// translated expression that jet_store converts. Answers the parameter of
// a bound literal, or an empty text and the expression in `computed`.
Result<std::string> NewValue(const catalog::Table& table, const FieldSet& set, const Scope& scope,
                             TranslationContext& context, TypedSql& computed) {
  bool required = IsRequired(table, *set.column);
  Value scratch;
  if (const Value* literal = LiteralOf(*set.value, scratch)) {
    auto stored = ConvertForStore(*literal, StoreTargetOf(*set.column, required));
    if (!stored.ok()) return stored.status();
    computed = TypedSql{};
    return context.AddParameter(std::move(*stored));
  }
  auto translated = TranslateExpression(*set.value, scope, context);
  if (!translated.ok()) return translated.status();
  computed = std::move(*translated);
  return std::string();
}

std::string StoreInto(const catalog::Table& table, const catalog::Column& column,
                      std::string_view valueSql, const TypedSql& computed,
                      TranslationContext& context, std::string_view kindSql) {
  return StoreCall(valueSql, computed.type, column, IsRequired(table, column),
                   context.AddParameter(Value::Text(column.name)), kindSql);
}

// UPDATE of one table: the SET and WHERE expressions see its SQL alias.
Result<std::string> SingleTableSql(const UpdatePlan& plan, const ast::Update& update,
                                   const Scope& scope, TranslationContext& context) {
  const ScopeSource& source = *plan.sources.front();
  const catalog::Table& table = *source.table;
  std::string sql = "UPDATE " + QuoteQualified(source.schema, table.sqliteName) + " AS " +
                    QuoteIdentifier(source.sqlAlias) + " SET ";
  for (std::size_t i = 0; i < plan.sets.size(); ++i) {
    const FieldSet& set = plan.sets[i];
    if (i > 0) sql += ", ";
    TypedSql computed;
    auto bound = NewValue(table, set, scope, context, computed);
    if (!bound.ok()) return bound.status();
    sql += QuoteIdentifier(set.column->sqliteName) + " = ";
    sql += bound->empty()
               ? StoreInto(table, *set.column, computed.sql, computed, context, computed.kind)
               : *bound;
  }
  if (update.where != nullptr) {
    auto condition = TranslateCondition(*update.where, scope, context);
    if (!condition.ok()) return condition.status();
    sql += " WHERE " + *condition;
  }
  return sql;
}

// UPDATE over joins: the new values are computed over the join, then applied
// to the target's rows by rowid.
Result<std::string> JoinedSql(const UpdatePlan& plan, const ast::Update& update,
                              const std::string& from, const Scope& scope,
                              TranslationContext& context) {
  const ScopeSource& source = *plan.sources.front();
  const catalog::Table& table = *source.table;
  std::string rows = "SELECT " + QuoteIdentifier(source.sqlAlias) + ".rowid AS " + kRowKey;
  std::string sets;
  for (std::size_t i = 0; i < plan.sets.size(); ++i) {
    const FieldSet& set = plan.sets[i];
    if (i > 0) sets += ", ";
    TypedSql computed;
    auto bound = NewValue(table, set, scope, context, computed);
    if (!bound.ok()) return bound.status();
    sets += QuoteIdentifier(set.column->sqliteName) + " = ";
    if (!bound->empty()) {
      sets += *bound;
      continue;
    }
    std::string name = "\"update_value" + std::to_string(i) + "\"";
    rows += ", " + computed.sql + " AS " + name;
    std::string kind;
    if (!computed.kind.empty()) {
      kind = std::string(kRowsAlias) + ".\"update_kind" + std::to_string(i) + "\"";
      rows += ", " + computed.kind + " AS \"update_kind" + std::to_string(i) + "\"";
    }
    sets += StoreInto(table, *set.column, std::string(kRowsAlias) + "." + name, computed, context,
                      kind);
  }
  rows += " FROM " + from;
  if (update.where != nullptr) {
    auto condition = TranslateCondition(*update.where, scope, context);
    if (!condition.ok()) return condition.status();
    rows += " WHERE " + *condition;
  }
  return "UPDATE " + QuoteQualified(source.schema, table.sqliteName) + " AS " + kTargetAlias +
         " SET " + sets + " FROM (" + rows + ") AS " + kRowsAlias + " WHERE " + kTargetAlias +
         ".rowid = " + kRowsAlias + "." + kRowKey;
}

// A copy of a value SQLite computed, kept past the row it came from.
using ValueCopy = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;

// One table of an UPDATE that sets the fields of several: its rows and new
// values are columns of the join read first, so that every new value is
// computed from the records as they were.
struct SpreadTable {
  const ScopeSource* source = nullptr;
  std::vector<const FieldSet*> sets;
  int firstColumn = 0;  // its rowid, then one column per set
};

Result<std::string> SpreadSelect(const UpdatePlan& plan, const ast::Update& update,
                                 const std::string& from, const Scope& scope,
                                 TranslationContext& context, std::vector<SpreadTable>& tables) {
  std::string columns;
  int column = 0;
  for (const ScopeSource* source : plan.sources) {
    SpreadTable table{source, {}, column};
    if (!columns.empty()) columns += ", ";
    columns += QuoteIdentifier(source->sqlAlias) + ".rowid";
    ++column;
    for (const FieldSet& set : plan.sets) {
      if (set.source != source) continue;
      TypedSql computed;
      auto bound = NewValue(*source->table, set, scope, context, computed);
      if (!bound.ok()) return bound.status();
      columns += ", ";
      columns += bound->empty() ? StoreInto(*source->table, *set.column, computed.sql, computed,
                                            context, computed.kind)
                                : *bound;
      table.sets.push_back(&set);
      ++column;
    }
    tables.push_back(std::move(table));
  }
  std::string sql = "SELECT " + columns + " FROM " + from;
  if (update.where != nullptr) {
    auto condition = TranslateCondition(*update.where, scope, context);
    if (!condition.ok()) return condition.status();
    sql += " WHERE " + *condition;
  }
  return sql;
}

Status ApplySpreadTable(const Session& session, const SpreadTable& table,
                        const std::vector<std::vector<ValueCopy>>& rows) {
  const catalog::Table& target = *table.source->table;
  std::string sql = "UPDATE " + QuoteQualified(table.source->schema, target.sqliteName) + " SET ";
  for (std::size_t i = 0; i < table.sets.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += QuoteIdentifier(table.sets[i]->column->sqliteName) + " = ?" + std::to_string(i + 1);
  }
  int keyParameter = static_cast<int>(table.sets.size()) + 1;
  sql += " WHERE rowid = ?" + std::to_string(keyParameter);
  auto statement = session.connection.Prepare(sql);
  if (!statement.ok()) return statement.status();
  sqlite3_stmt* update = statement->get();
  for (const std::vector<ValueCopy>& row : rows) {
    const auto key = static_cast<std::size_t>(table.firstColumn);
    if (sqlite3_value_type(row[key].get()) == SQLITE_NULL) continue;  // no record of it joined
    for (std::size_t i = 0; i < table.sets.size(); ++i) {
      sqlite3_bind_value(update, static_cast<int>(i + 1), row[key + 1 + i].get());
    }
    sqlite3_bind_value(update, keyParameter, row[key].get());
    if (!statement->Run().ok()) return DescribeStepFailure(session, target);
    statement->Reset();
  }
  return Status::Ok();
}

// UPDATE that sets the fields of several tables of its joins. Answers the
// records of the join that it updated.
Result<std::int64_t> RunSpreadUpdate(const Session& session, const UpdatePlan& plan,
                                     const ast::Update& update, const std::string& from,
                                     const Scope& scope, TranslationContext& context) {
  std::vector<SpreadTable> tables;
  auto select = SpreadSelect(plan, update, from, scope, context, tables);
  if (!select.ok()) return select.status();
  auto statement = session.connection.Prepare(context.WithCommonTables(*select));
  if (!statement.ok()) return statement.status();
  BindValues(statement->get(), context.parameters());
  std::vector<std::vector<ValueCopy>> rows;
  const int count = statement->ColumnCount();
  while (statement->Step()) {
    std::vector<ValueCopy>& row = rows.emplace_back();
    for (int i = 0; i < count; ++i) {
      row.emplace_back(sqlite3_value_dup(sqlite3_column_value(statement->get(), i)),
                       &sqlite3_value_free);
      if (row.back() == nullptr) return Status::Internal("Out of memory copying a new value.");
    }
  }
  if (!statement->stepStatus().ok()) {
    return DescribeStepFailure(session, *plan.sources.front()->table);
  }
  std::vector<RelationCheck> relations;
  for (const SpreadTable& table : tables) {
    auto check = table.source->schema == "main"
                     ? RelationCheck::Start(session, *table.source->table, DataChange::update)
                     : Result<RelationCheck>(RelationCheck::None(session, *table.source->table));
    if (!check.ok()) return check.status();
    relations.push_back(*check);
    ENGINE_RETURN_IF_ERROR(ApplySpreadTable(session, table, rows));
  }
  for (RelationCheck& check : relations) ENGINE_RETURN_IF_ERROR(check.Finish());
  return static_cast<std::int64_t>(rows.size());
}

}  // namespace

Result<std::int64_t> RunUpdate(const Session& session, const ast::Update& update,
                               const std::vector<Value>* values) {
  if (session.readOnly) return ReadOnlyDatabase(session);
  DatabaseHost host(session);
  TranslationContext context(host);
  Scope parameters;
  ENGINE_RETURN_IF_ERROR(translate::DeclareParameters(
      update.parameters, translate::BindingOf(values), "statement", context, parameters));
  Scope scope(update.parameters.empty() ? nullptr : &parameters);
  ENGINE_RETURN_IF_ERROR(CheckTargetFile(host, *update.target));
  auto from = TranslateSource(*update.target, scope, context);
  if (!from.ok()) return from.status();
  auto plan = PlanUpdate(update, scope);
  if (!plan.ok()) return plan.status();
  for (const ScopeSource* source : plan->sources) {
    ENGINE_RETURN_IF_ERROR(CheckChangeable(session, source->table->name, source->file));
    if (const catalog::Catalog* owner = host.CatalogOf(source->schema)) {
      ENGINE_RETURN_IF_ERROR(CheckRulesHere(*owner, *source->table, source->schema));
      ENGINE_RETURN_IF_ERROR(PrepareChange(session, *owner, source->schema, *source->table));
    }
  }
  if (plan->sources.size() > 1) {
    return RunSpreadUpdate(session, *plan, update, *from, scope, context);
  }
  const catalog::Table& table = *plan->sources.front()->table;
  auto sql = update.target->kind == ast::SourceKind::table
                 ? SingleTableSql(*plan, update, scope, context)
                 : JoinedSql(*plan, update, *from, scope, context);
  if (!sql.ok()) return sql.status();
  auto statement = session.connection.Prepare(context.WithCommonTables(*sql));
  if (!statement.ok()) return statement.status();
  BindValues(statement->get(), context.parameters());
  auto relations = plan->sources.front()->schema == "main"
                       ? RelationCheck::Start(session, table, DataChange::update)
                       : Result<RelationCheck>(RelationCheck::None(session, table));
  if (!relations.ok()) return relations.status();
  if (!statement->Run().ok()) return DescribeStepFailure(session, table);
  std::int64_t updated = sqlite3_changes64(session.connection.handle());
  ENGINE_RETURN_IF_ERROR(relations->Finish());
  return updated;
}

}  // namespace engine::exec
