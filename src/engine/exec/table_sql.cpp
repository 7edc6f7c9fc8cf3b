#include "engine/exec/table_sql.h"

#include "engine/functions/registry.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Column;
using catalog::Index;
using catalog::Table;

using sqlite::QuoteIdentifier;

namespace {

// The column of each Jet type in a STRICT table: its storage class; a BIT
// is True or False, never Null; text compares in the General order.
std::string SqliteColumnType(const Column& column) {
  std::string type(StorageClassName(TypeInfo(column.type).storage));
  if (column.type == JetType::jetBit) return type + " NOT NULL DEFAULT 0";
  if (IsTextType(column.type)) return type + " COLLATE " + functions::kGeneralCollation;
  return type;
}

std::string ColumnList(const Table& table, const std::vector<std::string>& fields) {
  std::string list;
  for (const std::string& field : fields) {
    if (!list.empty()) list += ", ";
    list += QuoteIdentifier(table.FindColumn(field)->sqliteName);
  }
  return list;
}

}  // namespace

const Column* RowidColumn(const Table& table) {
  for (const Index& index : table.indexes) {
    if (index.rowidKey) return table.FindColumn(index.columns[0].name);
  }
  return nullptr;
}

std::string SqliteTableSql(const Table& table, const std::vector<ForeignKeySql>& keys,
                           std::string_view schema) {
  std::string sql = "CREATE TABLE " + sqlite::QuoteQualified(schema, table.sqliteName) + " (";
  bool first = true;
  const Column* rowid = RowidColumn(table);
  for (const Column& column : table.columns) {
    if (!first) sql += ", ";
    first = false;
    sql += QuoteIdentifier(column.sqliteName) + " " + SqliteColumnType(column);
    if (&column == rowid) sql += " PRIMARY KEY";
    if (column.notNull && column.type != JetType::jetBit) sql += " NOT NULL";
  }
  for (const ForeignKeySql& key : keys) {
    sql += ", FOREIGN KEY (" + ColumnList(table, key.relation->columns) + ") REFERENCES " +
           QuoteIdentifier(key.parent->sqliteName) + " (" +
           ColumnList(*key.parent, key.relation->referencedColumns) + ")";
  }
  return sql + ") STRICT";
}

std::vector<ForeignKeySql> ForeignKeysOf(const catalog::Catalog& catalog, const Table& table,
                                         const std::vector<catalog::Relation>& relations) {
  std::vector<ForeignKeySql> keys;
  for (const catalog::Relation& relation : relations) {
    // A genuine file may hold relations whose integrity is not enforced.
    if (!relation.enforced) continue;
    const Table* parent =
        catalog::FoldName(relation.referencedTable) == catalog::FoldName(table.name)
            ? &table
            : catalog.FindTable(relation.referencedTable);
    if (parent != nullptr) keys.push_back({&relation, parent});
  }
  return keys;
}

}  // namespace engine::exec
