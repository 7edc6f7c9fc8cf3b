#include "engine/translate/source_translator.h"

#include <utility>
#include <variant>

#include "engine/catalog/catalog_upgrade.h"
#include "engine/sql/nesting_limit.h"
#include "engine/sql/parser.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/query_translator.h"

namespace engine::translate {

using sqlite::QuoteIdentifier;
using sqlite::QuoteQualified;

namespace {

// The SQL for a query used as a source, with its result fields as the
// source's columns. The query is a common table of the statement, so that
// queries built on queries never nest in SQLite's parser.
std::string DerivedSource(const TranslatedQuery& query, const std::string& name,
                          TranslationContext& context, ScopeSource& source) {
  source.name = name;
  source.sqlAlias = context.NewAlias();
  for (const ResultField& field : query.fields) {
    source.columns.push_back(ScopeColumn{
        field.name, field.sqlName, field.type, nullptr, field.kindSqlName, field.scale, {}});
  }
  return context.AddCommonTable(query.sql) + " AS " + QuoteIdentifier(source.sqlAlias);
}

std::string TableSource(const catalog::Table& table, const std::string& name,
                        const AttachedFile* file, TranslationContext& context,
                        ScopeSource& source) {
  const std::string schema = file != nullptr ? file->schema : "main";
  source.name = name;
  source.sqlAlias = context.NewAlias();
  source.table = &table;
  source.schema = schema;
  source.file = file;
  for (const catalog::Column& column : table.columns) {
    source.columns.push_back(TableScopeColumn(column));
  }
  const std::string stored = QuoteQualified(schema, table.sqliteName);
  if (!table.currencyAsAmounts) return stored + " AS " + QuoteIdentifier(source.sqlAlias);
  // A table of catalog version 1 read as it is: its CURRENCY amounts become
  // counts of ten-thousandths, as every expression takes them.
  std::string columns;
  for (const catalog::Column& column : table.columns) {
    const std::string quoted = QuoteIdentifier(column.sqliteName);
    if (!columns.empty()) columns += ", ";
    columns += column.type == JetType::jetCurrency
                   ? catalog::CurrencyUnitsSql(quoted) + " AS " + quoted
                   : quoted;
  }
  return "(SELECT " + columns + " FROM " + stored + ") AS " + QuoteIdentifier(source.sqlAlias);
}

// A stored query's text parsed and translated as a subquery of its own.
Result<TranslatedQuery> StoredQuery(const catalog::StoredQuery& stored, const std::string& schema,
                                    TranslationContext& context) {
  auto wrap = [&](const Status& status) {
    return Status::Error(
        status.code() == StatusCode::internal ? StatusCode::internal : StatusCode::semanticError,
        "The query '" + stored.name + "' cannot be used. " + status.description());
  };
  auto parsed = sql::ParseStatement(stored.sql);
  if (!parsed.ok()) return wrap(parsed.status());
  const auto* select = std::get_if<ast::SelectStatement>(&*parsed);
  if (select == nullptr) {
    return wrap(Status::Semantic("Its stored text is no SELECT or TRANSFORM query."));
  }
  ENGINE_RETURN_IF_ERROR(context.EnterStoredQuery(stored.name, schema));
  TranslationContext::Saved saved = context.SaveSelectState();
  context.ResetSelectState();
  auto translated = TranslateSelectStatement(*select, context);
  context.RestoreSelectState(saved);
  context.LeaveStoredQuery();
  if (!translated.ok()) {
    // The loop's own description names the query already; a chain of
    // queries too deep to expand says so once, not once per query.
    if (translated.status().code() == StatusCode::circularReference ||
        translated.status().description() == sql::TooComplex().description()) {
      return translated.status();
    }
    return wrap(translated.status());
  }
  return translated;
}

// A table or stored query by name: of the file named by IN "file", else of
// the file whose stored query is being expanded, else of the database.
Result<std::string> NamedSource(const ast::Source& source, Scope& scope,
                                TranslationContext& context) {
  const AttachedFile* file = context.currentFile;
  if (source.file.has_value()) {
    auto attached = context.host().AttachFile(*source.file);
    if (!attached.ok()) return attached.status();
    file = *attached;
  }
  const catalog::Catalog& catalog = file != nullptr ? *file->catalog : context.host().catalog();
  std::string schema = file != nullptr ? file->schema : "main";
  std::string name = source.alias.empty() ? source.table : source.alias;
  ScopeSource added;
  std::string sql;
  if (const catalog::Table* table = catalog.FindTable(source.table)) {
    ENGINE_RETURN_IF_ERROR(context.host().LoadTable(schema, *table));
    sql = TableSource(*table, name, file, context, added);
  } else if (const catalog::StoredQuery* stored = catalog.FindQuery(source.table)) {
    const AttachedFile* outer = context.currentFile;
    context.currentFile = file;
    auto query = StoredQuery(*stored, schema, context);
    context.currentFile = outer;
    if (!query.ok()) return query.status();
    sql = DerivedSource(*query, name, context, added);
  } else if (file != nullptr) {
    return Status::Semantic("The table or query '" + source.table +
                            "' does not exist in the database '" + file->path + "'.");
  } else {
    return Status::Semantic("The table or query '" + source.table + "' does not exist.");
  }
  ENGINE_RETURN_IF_ERROR(scope.AddSource(std::move(added)));
  return sql;
}

std::string_view JoinText(ast::JoinKind kind) {
  switch (kind) {
    case ast::JoinKind::left:
      return " LEFT JOIN ";
    case ast::JoinKind::right:
      return " RIGHT JOIN ";
    default:
      return " INNER JOIN ";
  }
}

Result<std::string> JoinSource(const ast::Source& source, Scope& scope,
                               TranslationContext& context) {
  if (source.left == nullptr || source.right == nullptr) {
    return Status::Internal("A join without its two sources.");
  }
  auto left = TranslateSource(*source.left, scope, context);
  if (!left.ok()) return left;
  auto right = TranslateSource(*source.right, scope, context);
  if (!right.ok()) return right;
  if (source.on == nullptr) {
    return Status::Syntax("A JOIN needs an ON condition.");
  }
  auto on = TranslateCondition(*source.on, scope, context);
  if (!on.ok()) return on;
  return "(" + *left + std::string(JoinText(source.join)) + *right + " ON " + *on + ")";
}

}  // namespace

Result<std::string> TranslateSource(const ast::Source& source, Scope& scope,
                                    TranslationContext& context) {
  sql::NestingGuard guard(context.depth);
  if (guard.TooDeep()) return sql::TooComplex();
  TranslationContext::Saved saved = context.SaveSelectState();
  context.ResetSelectState();
  Result<std::string> result = [&]() -> Result<std::string> {
    switch (source.kind) {
      case ast::SourceKind::table:
        return NamedSource(source, scope, context);
      case ast::SourceKind::join:
        return JoinSource(source, scope, context);
      case ast::SourceKind::derived: {
        if (source.derived == nullptr)
          return Status::Internal("A derived table without its query.");
        auto query = TranslateQuery(*source.derived, nullptr, context);
        if (!query.ok()) return query.status();
        ScopeSource added;
        std::string sql = DerivedSource(*query, source.alias, context, added);
        if (source.alias.empty()) added.name = added.sqlAlias;
        ENGINE_RETURN_IF_ERROR(scope.AddSource(std::move(added)));
        return sql;
      }
    }
    return Status::Internal("Unknown source kind.");
  }();
  context.RestoreSelectState(saved);
  return result;
}

Result<std::string> TranslateFrom(const std::vector<ast::SourcePtr>& from, Scope& scope,
                                  TranslationContext& context) {
  std::string sql;
  for (const ast::SourcePtr& source : from) {
    auto translated = TranslateSource(*source, scope, context);
    if (!translated.ok()) return translated;
    if (!sql.empty()) sql += ", ";
    sql += *translated;
  }
  return sql;
}

}  // namespace engine::translate
