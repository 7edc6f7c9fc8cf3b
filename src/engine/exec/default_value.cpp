#include "engine/exec/default_value.h"

#include <utility>

#include "engine/exec/data_literal.h"
#include "engine/exec/data_target.h"
#include "engine/exec/store_call.h"
#include "engine/exec/table_rules.h"
#include "engine/sql/parser.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/scope.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

namespace {

Status DefaultFailure(const catalog::Table& table, const catalog::Column& column,
                      const Status& status) {
  return Status::Error(
      status.code() == StatusCode::internal ? StatusCode::internal : StatusCode::semanticError,
      "The DEFAULT of field '" + column.name + "' of table '" + table.name +
          "' is no value for it: " + status.description());
}

Result<ast::ExprPtr> ParseDefault(const catalog::Table& table, const catalog::Column& column) {
  auto parsed = sql::ParseExpression(column.defaultValue);
  if (!parsed.ok()) return DefaultFailure(table, column, parsed.status());
  return parsed;
}

}  // namespace

Result<std::optional<Value>> LiteralDefault(const catalog::Table& table,
                                            const catalog::Column& column) {
  if (column.defaultValue.empty()) return std::optional<Value>();
  auto parsed = ParseDefault(table, column);
  if (!parsed.ok()) return parsed.status();
  Value scratch;
  const Value* literal = LiteralOf(**parsed, scratch);
  if (literal == nullptr) return std::optional<Value>();
  auto stored = ConvertForStore(*literal, StoreTargetOf(column, IsRequired(table, column)));
  if (!stored.ok()) return stored.status();
  return std::optional<Value>(std::move(*stored));
}

Result<std::string> DefaultStoreSql(const catalog::Table& table, const catalog::Column& column,
                                    translate::TranslationContext& context) {
  auto parsed = ParseDefault(table, column);
  if (!parsed.ok()) return parsed.status();
  translate::Scope none;  // a default names no field
  auto value = translate::TranslateExpression(**parsed, none, context);
  if (!value.ok()) return DefaultFailure(table, column, value.status());
  return StoreCall(value->sql, value->type, column, IsRequired(table, column),
                   context.AddParameter(Value::Text(column.name)));
}

Status CheckDefault(const Session& session, const catalog::Table& table,
                    const catalog::Column& column) {
  if (column.counter) {
    return Status::Semantic("The COUNTER field '" + column.name + "' of table '" + table.name +
                            "' cannot have a DEFAULT: the engine numbers it.");
  }
  RulesHost host(session.catalog);
  translate::TranslationContext context(host);
  auto store = DefaultStoreSql(table, column, context);
  if (!store.ok()) return store.status();
  auto statement = session.connection.PrepareUncached(context.WithCommonTables("SELECT " + *store));
  if (!statement.ok()) return statement.status();
  BindValues(statement->get(), context.parameters());
  if (!statement->Step() && !statement->stepStatus().ok()) {
    return DefaultFailure(table, column,
                          Status::Semantic(sqlite3_errmsg(session.connection.handle())));
  }
  return Status::Ok();
}

}  // namespace engine::exec
