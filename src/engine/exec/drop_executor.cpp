#include "engine/exec/drop_executor.h"

#include <string>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_rebuild.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::DeleteRelation;
using catalog::DeleteTable;
using catalog::DeriveRequired;
using catalog::FoldName;
using catalog::Index;
using catalog::Relation;
using catalog::SaveDesign;
using catalog::Table;

using sqlite::Connection;
using sqlite::QuoteIdentifier;

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

}  // namespace

Status ExecuteDropTable(Connection& connection, Catalog& catalog, const ast::Drop& statement) {
  auto found = FindChangeableTable(catalog, statement.name);
  if (!found.ok()) return found.status();
  const Table& table = **found;
  for (const Relation* relation : catalog.RelationsTo(table.name)) {
    if (SameName(relation->table, table.name)) continue;  // a relation to itself goes with it
    return Status::Semantic("Table " + Quote(table.name) + " cannot be dropped: relation " +
                            Quote(relation->name) + " of table " + Quote(relation->table) +
                            " references it.");
  }
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + QuoteIdentifier(table.sqliteName)));
  std::vector<std::string> relations;
  for (const Relation* relation : catalog.RelationsFrom(table.name)) {
    ENGINE_RETURN_IF_ERROR(DeleteRelation(connection, *relation));
    relations.push_back(relation->name);
  }
  ENGINE_RETURN_IF_ERROR(DeleteTable(connection, table));
  for (const std::string& relation : relations) catalog.RemoveRelation(relation);
  catalog.RemoveTable(std::string(table.name));
  return Status::Ok();
}

Status ExecuteDropIndex(Connection& connection, Catalog& catalog, const ast::Drop& statement) {
  auto found = FindChangeableTable(catalog, statement.table);
  if (!found.ok()) return found.status();
  const Table& table = **found;
  const Index* index = table.FindIndex(statement.name);
  if (index == nullptr) {
    return Status::Semantic("Table " + Quote(table.name) + " has no index named " +
                            Quote(statement.name) + ".");
  }
  if (const Relation* relation = RelationNeeding(catalog, table, *index)) {
    return Status::Semantic("Index " + Quote(index->name) + " of table " + Quote(table.name) +
                            " cannot be dropped: relation " + Quote(relation->name) + " needs it.");
  }
  if (index->rowidKey) {
    // The table keeps its records by this key: it is made anew without it.
    Table rebuilt = table;
    std::erase_if(rebuilt.indexes, [&](const Index& other) { return other.rowidKey; });
    std::vector<Relation> foreign;
    for (const Relation* relation : catalog.RelationsFrom(table.name)) foreign.push_back(*relation);
    auto records = RebuildTable(connection, catalog, table, rebuilt, SameFields(rebuilt), foreign);
    if (!records.ok()) return records.status();
  } else {
    ENGINE_RETURN_IF_ERROR(connection.Exec("DROP INDEX " + QuoteIdentifier(index->sqliteName)));
  }
  Table changed = table;
  const std::string dropped = FoldName(index->name);
  std::erase_if(changed.indexes,
                [&](const Index& other) { return FoldName(other.name) == dropped; });
  DeriveRequired(changed);
  ENGINE_RETURN_IF_ERROR(SaveDesign(connection, changed));
  *catalog.MutableTable(table.name) = std::move(changed);
  return Status::Ok();
}

}  // namespace engine::exec
