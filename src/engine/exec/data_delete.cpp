#include "engine/exec/data_delete.h"

#include <string>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/data_failure.h"
#include "engine/exec/data_target.h"
#include "engine/exec/database_host.h"
#include "engine/exec/table_rules.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/parameter_scope.h"
#include "engine/translate/scope.h"
#include "engine/translate/source_translator.h"
#include "engine/translate/translation_context.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using translate::Scope;
using translate::ScopeSource;
using translate::TranslateCondition;
using translate::TranslateFrom;
using translate::TranslationContext;

using sqlite::QuoteIdentifier;
using sqlite::QuoteQualified;

namespace {

bool SingleTable(const ast::Delete& statement) {
  return statement.from.size() == 1 && statement.from[0]->kind == ast::SourceKind::table;
}

// The source whose records go: the one named before FROM, else the only one.
Result<const ScopeSource*> DeletedSource(const ast::Delete& statement, const Scope& scope) {
  const ScopeSource* chosen = nullptr;
  for (const std::string& name : statement.tables) {
    int depth = 0;
    const ScopeSource* source = scope.FindSource(name, &depth);
    if (source == nullptr || depth != 0) {
      return Status::Semantic("The table '" + name +
                              "' named before FROM is not among the tables of the statement.");
    }
    if (chosen != nullptr && chosen != source) {
      return Status::Semantic(
          "A DELETE statement deletes the records of one table only; it names '" + name +
          "' and another table before FROM.");
    }
    chosen = source;
  }
  if (chosen == nullptr) {
    if (scope.sources().size() != 1) {
      return Status::Semantic(
          "Specify the table containing the records you want to delete (DELETE t.* FROM ...).");
    }
    chosen = &scope.sources().front();
  }
  if (chosen->table == nullptr) {
    return Status::Semantic("'" + chosen->name +
                            "' is not a table; its records cannot be deleted.");
  }
  return chosen;
}

// The tables with a COUNTER whose records a delete from `table` may remove:
// the table itself and those that ON DELETE CASCADE reaches from it.
std::vector<catalog::Table*> CountedTables(catalog::Catalog& catalog, const catalog::Table& table) {
  std::vector<std::string> reached = {table.name};
  for (std::size_t next = 0; next < reached.size(); ++next) {
    for (const catalog::Relation* relation : catalog.RelationsTo(reached[next])) {
      if (!relation->cascadeDelete) continue;
      bool known = false;
      for (const std::string& name : reached) {
        known = known || catalog::FoldName(name) == catalog::FoldName(relation->table);
      }
      if (!known) reached.push_back(relation->table);
    }
  }
  std::vector<catalog::Table*> counted;
  for (const std::string& name : reached) {
    catalog::Table* found = catalog.MutableTable(name);
    if (found != nullptr && found->CounterColumn() != nullptr) counted.push_back(found);
  }
  return counted;
}

}  // namespace

Result<std::int64_t> RunDelete(const Session& session, const ast::Delete& statement,
                               const std::vector<Value>* values) {
  if (session.readOnly) return ReadOnlyDatabase(session);
  DatabaseHost host(session);
  TranslationContext context(host);
  Scope parameters;
  ENGINE_RETURN_IF_ERROR(translate::DeclareParameters(
      statement.parameters, translate::BindingOf(values), "statement", context, parameters));
  Scope scope(statement.parameters.empty() ? nullptr : &parameters);
  if (statement.from.size() == 1) {
    ENGINE_RETURN_IF_ERROR(CheckTargetFile(host, *statement.from.front()));
  }
  auto from = TranslateFrom(statement.from, scope, context);
  if (!from.ok()) return from.status();
  auto source = DeletedSource(statement, scope);
  if (!source.ok()) return source.status();
  const catalog::Table& table = *(*source)->table;
  ENGINE_RETURN_IF_ERROR(CheckChangeable(session, table.name, (*source)->file));
  if (const catalog::Catalog* owner = host.CatalogOf((*source)->schema)) {
    ENGINE_RETURN_IF_ERROR(CheckRulesHere(*owner, table, (*source)->schema));
    ENGINE_RETURN_IF_ERROR(PrepareChange(session, *owner, (*source)->schema, table));
  }
  std::string condition;
  if (statement.where != nullptr) {
    auto translated = TranslateCondition(*statement.where, scope, context);
    if (!translated.ok()) return translated.status();
    condition = " WHERE " + *translated;
  }
  std::string target = QuoteQualified((*source)->schema, table.sqliteName);
  std::string sql =
      SingleTable(statement)
          ? "DELETE FROM " + target + " AS " + QuoteIdentifier((*source)->sqlAlias) + condition
          : "DELETE FROM " + target + " WHERE rowid IN (SELECT " +
                QuoteIdentifier((*source)->sqlAlias) + ".rowid FROM " + *from + condition + ")";
  // The records may hold the highest COUNTER number, which the numbering must
  // not forget once they are gone (see CheckCounter); so may the records
  // that ON DELETE CASCADE takes with them. The numbering of a table in
  // another file is kept by that file's catalog, which this statement cannot
  // write, so such a table keeps its records.
  if (table.CounterColumn() != nullptr && (*source)->schema != "main") {
    return Status::Semantic("The records of table '" + table.name +
                            "' in another database file cannot be deleted from here: its "
                            "COUNTER numbering is kept in that file. Delete them there.");
  }
  std::vector<catalog::Table*> counted;
  if ((*source)->schema == "main") counted = CountedTables(session.catalog, table);
  for (catalog::Table* numbered : counted) {
    ENGINE_RETURN_IF_ERROR(CheckCounter(session.connection, "main", *numbered));
  }
  auto prepared = session.connection.Prepare(context.WithCommonTables(sql));
  if (!prepared.ok()) return prepared.status();
  BindValues(prepared->get(), context.parameters());
  auto relations = (*source)->schema == "main"
                       ? RelationCheck::Start(session, table, DataChange::remove)
                       : Result<RelationCheck>(RelationCheck::None(session, table));
  if (!relations.ok()) return relations.status();
  if (!prepared->Run().ok()) return DescribeStepFailure(session, table);
  std::int64_t deleted = sqlite3_changes64(session.connection.handle());
  ENGINE_RETURN_IF_ERROR(relations->Finish());
  if (deleted > 0) {
    for (catalog::Table* numbered : counted) {
      ENGINE_RETURN_IF_ERROR(catalog::SaveCounter(session.connection, *numbered));
    }
  }
  return deleted;
}

}  // namespace engine::exec
