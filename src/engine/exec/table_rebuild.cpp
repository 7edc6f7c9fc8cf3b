#include "engine/exec/table_rebuild.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/exec/schema_rules.h"
#include "engine/exec/table_sql.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::Column;
using catalog::FoldName;
using catalog::Index;
using catalog::Relation;
using catalog::Table;

using sqlite::Connection;
using sqlite::QuoteIdentifier;

namespace {

// The records wait here while the table is made anew.
constexpr const char* kHeldRecords = "temp.\"jet_rebuild\"";

// The FOREIGN KEY clauses of the table: one per relation from it whose
// integrity is enforced (a genuine file may hold relations that are not).
std::vector<ForeignKeySql> ForeignKeysOf(const Catalog& catalog, const Table& table) {
  std::vector<ForeignKeySql> keys;
  for (const Relation* relation : catalog.RelationsFrom(table.name)) {
    if (!relation->enforced) continue;
    const Table* parent = FoldName(relation->referencedTable) == FoldName(table.name)
                              ? &table
                              : catalog.FindTable(relation->referencedTable);
    if (parent != nullptr) keys.push_back({relation, parent});
  }
  return keys;
}

std::string ColumnList(const Table& table) {
  std::string list;
  for (const Column& column : table.columns) {
    if (!list.empty()) list += ", ";
    list += QuoteIdentifier(column.sqliteName);
  }
  return list;
}

Result<std::int64_t> CountRecords(Connection& connection, const std::string& table) {
  return connection.QueryInteger("SELECT count(*) FROM " + table);
}

int PendingRelationChecks(Connection& connection) {
  int pending = 0;
  int highest = 0;
  sqlite3_db_status(connection.handle(), SQLITE_DBSTATUS_DEFERRED_FKS, &pending, &highest, 0);
  return pending;
}

}  // namespace

// The records go to a temporary table, the table is dropped and made again
// under its own name, so that the FOREIGN KEY clauses of other tables, which
// name it, find the new one. Relation checks are deferred meanwhile: dropping
// the table leaves the records that reference it without theirs until the
// records are back, and SQLite counts each such record until then. When the
// count is not back at zero, a relation would break and the rebuild fails.
Status RebuildSqliteTable(Connection& connection, const Catalog& catalog, const Table& table) {
  const std::string name = "main." + QuoteIdentifier(table.sqliteName);
  const std::string columns = ColumnList(table);
  connection.ClearCache();  // no statement may hold the table while it is dropped
  bool related =
      !catalog.RelationsFrom(table.name).empty() || !catalog.RelationsTo(table.name).empty();
  if (related) ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA defer_foreign_keys = ON"));
  ENGINE_RETURN_IF_ERROR(connection.Exec("CREATE TEMP TABLE " + std::string(kHeldRecords) +
                                         " AS SELECT " + columns + " FROM " + name));
  auto held = CountRecords(connection, kHeldRecords);
  if (!held.ok()) return held.status();
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + name));
  ENGINE_RETURN_IF_ERROR(connection.Exec(SqliteTableSql(table, ForeignKeysOf(catalog, table))));
  // The indexes first: a relation to the table itself needs its unique index
  // while the records arrive.
  for (const Index& index : table.indexes) {
    if (!index.rowidKey) ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection, table, index));
  }
  ENGINE_RETURN_IF_ERROR(connection.Exec("INSERT INTO " + name + " (" + columns + ") SELECT " +
                                         columns + " FROM " + kHeldRecords));
  auto moved = CountRecords(connection, name);
  if (!moved.ok()) return moved.status();
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + std::string(kHeldRecords)));
  if (*moved != *held) {
    return Status::Internal("Table '" + table.name + "' held " + std::to_string(*held) +
                            " records before it was rebuilt and " + std::to_string(*moved) +
                            " after; nothing was changed.");
  }
  if (related && PendingRelationChecks(connection) != 0) {
    return Status::Internal("Table '" + table.name +
                            "' cannot be rebuilt: a relation from or to it would break; nothing "
                            "was changed.");
  }
  return Status::Ok();
}

}  // namespace engine::exec
