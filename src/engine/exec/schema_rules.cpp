#include "engine/exec/schema_rules.h"

#include <algorithm>

#include "engine/catalog/sqlite_names.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckJetName;
using catalog::Column;
using catalog::FoldName;
using catalog::Index;
using catalog::IndexColumn;
using catalog::IsCatalogName;
using catalog::Relation;
using catalog::StoredQuery;
using catalog::Table;

using sqlite::Connection;

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

std::vector<std::string> Folded(const std::vector<std::string>& names) {
  std::vector<std::string> folded;
  folded.reserve(names.size());
  for (const std::string& name : names) folded.push_back(FoldName(name));
  std::sort(folded.begin(), folded.end());
  return folded;
}

// True when `index` can stand behind a relation to `fields`: unique, without
// IGNORE NULL, on exactly those fields.
bool KeepsUnique(const Index& index, const std::vector<std::string>& fields) {
  Table alone;
  alone.indexes.push_back(index);
  return FindReferenceableIndex(alone, fields) != nullptr;
}

}  // namespace

std::string QuotedList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += Quote(name);
  }
  return list;
}

Status CheckNewObjectName(const Catalog& catalog, std::string_view what, std::string_view name) {
  ENGINE_RETURN_IF_ERROR(CheckJetName(what, name));
  if (IsCatalogName(name)) {
    return Status::Semantic("The name " + Quote(name) +
                            " is reserved: names beginning with MSys belong to the catalog "
                            "tables.");
  }
  if (const Table* table = catalog.FindTable(name)) {
    return Status::Semantic("Table " + Quote(table->name) + " already exists.");
  }
  if (const StoredQuery* query = catalog.FindQuery(name)) {
    return Status::Semantic("A stored query named " + Quote(query->name) + " already exists.");
  }
  if (const Relation* relation = catalog.FindRelation(name)) {
    return Status::Semantic("A relation named " + Quote(relation->name) + " already exists.");
  }
  return Status::Ok();
}

Result<const Table*> FindChangeableTable(const Catalog& catalog, std::string_view name) {
  const Table* table = catalog.FindTable(name);
  if (table == nullptr) return Status::Semantic("Table " + Quote(name) + " does not exist.");
  if (table->system) {
    return Status::Semantic("The catalog table " + Quote(table->name) + " cannot be changed.");
  }
  return table;
}

Result<std::vector<std::string>> ResolveFields(const Table& table,
                                               const std::vector<std::string>& names,
                                               std::string_view owner) {
  std::vector<std::string> resolved;
  for (const std::string& name : names) {
    const Column* column = table.FindColumn(name);
    if (column == nullptr) {
      return Status::Semantic("Table " + Quote(table.name) + " has no field " + Quote(name) +
                              " (named in " + std::string(owner) + ").");
    }
    for (const std::string& earlier : resolved) {
      if (FoldName(earlier) == FoldName(column->name)) {
        return Status::Semantic("The field " + Quote(column->name) + " is named twice in " +
                                std::string(owner) + ".");
      }
    }
    resolved.push_back(column->name);
  }
  return resolved;
}

Status CreateSqliteIndex(Connection& connection, const Table& table, const Index& index) {
  using sqlite::QuoteIdentifier;
  std::string columns;
  std::string present;
  for (const IndexColumn& indexColumn : index.columns) {
    const Column* column = table.FindColumn(indexColumn.name);
    if (column == nullptr) {
      return Status::Internal("Index '" + index.name + "' names a field that table '" + table.name +
                              "' lacks.");
    }
    if (!columns.empty()) columns += ", ";
    columns += QuoteIdentifier(column->sqliteName) + (indexColumn.descending ? " DESC" : "");
    if (!present.empty()) present += " AND ";
    present += QuoteIdentifier(column->sqliteName) + " IS NOT NULL";
  }
  std::string sql = std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                    QuoteIdentifier(index.sqliteName) + " ON " + QuoteIdentifier(table.sqliteName) +
                    " (" + columns + ")";
  if (index.ignoreNulls) sql += " WHERE " + present;
  Status made = connection.Exec(sql);
  if (made.code() == StatusCode::constraintError) {
    return Status::Constraint("Existing records of table " + Quote(table.name) +
                              " hold duplicate values in the fields of the unique index " +
                              Quote(index.name) + ".");
  }
  return made;
}

Status CheckNoNulls(Connection& connection, const Table& table, const Index& index) {
  for (const IndexColumn& field : index.columns) {
    const Column* column = table.FindColumn(field.name);
    auto probe = connection.PrepareUncached(
        "SELECT 1 FROM " + sqlite::QuoteIdentifier(table.sqliteName) + " WHERE " +
            sqlite::QuoteIdentifier(column->sqliteName) + " IS NULL LIMIT 1",
        "reading the catalog");
    if (!probe.ok()) return probe.status();
    if (probe->Step()) {
      return Status::Constraint("Field " + Quote(column->name) + " of table " + Quote(table.name) +
                                " holds Null in existing records, so index " + Quote(index.name) +
                                " cannot require it.");
    }
    ENGINE_RETURN_IF_ERROR(probe->stepStatus());
  }
  return Status::Ok();
}

const Relation* RelationNeeding(const Catalog& catalog, const Table& table, const Index& index) {
  if (index.foreign) {
    for (const Relation* relation : catalog.RelationsFrom(table.name)) {
      if (FoldName(relation->name) == FoldName(index.name)) return relation;
    }
  }
  for (const Relation* relation : catalog.RelationsTo(table.name)) {
    if (!KeepsUnique(index, relation->referencedColumns)) continue;
    bool another = false;
    for (const Index& other : table.indexes) {
      if (&other != &index && KeepsUnique(other, relation->referencedColumns)) another = true;
    }
    if (!another) return relation;
  }
  return nullptr;
}

bool FitsRowid(const Table& table, const Index& index) {
  if (!index.primary || index.columns.size() != 1 || index.columns[0].descending) return false;
  const Column* column = table.FindColumn(index.columns[0].name);
  return column != nullptr && column->type == JetType::jetLong;
}

const Index* FindReferenceableIndex(const Table& table, const std::vector<std::string>& columns) {
  const std::vector<std::string> wanted = Folded(columns);
  for (const Index& index : table.indexes) {
    if (!index.unique || index.ignoreNulls) continue;
    std::vector<std::string> names;
    for (const IndexColumn& column : index.columns) names.push_back(column.name);
    if (Folded(names) == wanted) return &index;
  }
  return nullptr;
}

}  // namespace engine::exec
