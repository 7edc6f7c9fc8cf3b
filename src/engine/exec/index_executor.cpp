#include "engine/exec/index_executor.h"

#include <string>
#include <utility>

#include "engine/catalog/catalog_store.h"
#include "engine/catalog/sqlite_names.h"
#include "engine/exec/schema_rules.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckJetName;
using catalog::Column;
using catalog::DeriveRequired;
using catalog::Index;
using catalog::IndexColumn;
using catalog::SaveDesign;
using catalog::SqliteIndexName;
using catalog::Table;

using sqlite::Connection;

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

Status ExecuteCreateIndex(Connection& connection, Catalog& catalog,
                          const ast::CreateIndex& statement) {
  auto found = FindChangeableTable(catalog, statement.table);
  if (!found.ok()) return found.status();
  const Table& table = **found;
  ENGINE_RETURN_IF_ERROR(CheckJetName("index", statement.index));
  if (const Index* twin = table.FindIndex(statement.index)) {
    return Status::Semantic("Table " + Quote(table.name) + " already has an index named " +
                            Quote(twin->name) + ".");
  }
  const std::string owner = "index " + Quote(statement.index);
  std::vector<std::string> names;
  for (const ast::IndexColumn& column : statement.columns) names.push_back(column.name);
  if (names.empty())
    return Status::Semantic("Index " + Quote(statement.index) + " names no fields.");
  auto fields = ResolveFields(table, names, owner);
  if (!fields.ok()) return fields.status();

  Index index;
  index.name = statement.index;
  index.sqliteName = SqliteIndexName(table.sqliteName, index.name);
  for (std::size_t i = 0; i < fields->size(); ++i) {
    index.columns.push_back({(*fields)[i], statement.columns[i].descending});
  }
  index.primary = statement.option == ast::IndexOption::primary;
  index.unique = statement.unique || index.primary;
  index.disallowNull = statement.option == ast::IndexOption::disallowNull;
  index.ignoreNulls = statement.option == ast::IndexOption::ignoreNull;
  if (index.primary) {
    if (const Index* existing = table.PrimaryKey()) {
      return Status::Semantic("Table " + Quote(table.name) + " already has a primary key (" +
                              Quote(existing->name) + "), so index " + Quote(index.name) +
                              " cannot be another.");
    }
  }
  if (index.primary || index.disallowNull) {
    ENGINE_RETURN_IF_ERROR(CheckNoNulls(connection, table, index));
  }
  ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection, table, index));
  Table changed = table;
  changed.indexes.push_back(std::move(index));
  DeriveRequired(changed);
  ENGINE_RETURN_IF_ERROR(SaveDesign(connection, changed));
  *catalog.MutableTable(table.name) = std::move(changed);
  return Status::Ok();
}

}  // namespace engine::exec
