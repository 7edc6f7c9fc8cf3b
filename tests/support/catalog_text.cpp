/*
 * Turns a catalog into plain text, so that two catalogs can be compared as strings and a
 * difference read by eye. DescribeCatalog walks the tables, relations and queries and leaves the
 * details to the Describe overloads; DescribeCatalogInFile first reads a catalog from a connection
 * and then takes the same path.
 */
#include "support/catalog_text.h"

#include "engine/catalog/catalog_store.h"

namespace kelvra_test {

namespace {

using engine::catalog::Column;
using engine::catalog::Index;
using engine::catalog::Relation;
using engine::catalog::Table;

// The space is part of the flag, so an unset one leaves no trace in the line.
std::string Flag(bool set, const char* name) { return set ? std::string(" ") + name : ""; }

// Precision and scale appear for decimal columns only, so values left in those fields for other
// types don't affect the text.
std::string Describe(const Column& column) {
  return "  field " + column.name + " as " + column.sqliteName + " " +
         std::string(engine::JetTypeName(column.type)) + "(" + std::to_string(column.size) + ")" +
         (column.type == engine::JetType::jetDecimal
              ? " precision " + std::to_string(column.precision) + " scale " +
                    std::to_string(column.scale)
              : std::string()) +
         Flag(column.counter, "counter") + Flag(column.required, "required") +
         Flag(column.notNull, "notNull") +
         (column.defaultValue.empty() ? std::string() : " default " + column.defaultValue) + "\n";
}

std::string Describe(const Index& index) {
  std::string text = "  index " + index.name + " as " + index.sqliteName + " (";
  for (const auto& column : index.columns) {
    // A comma follows each column, the last one too: A descending and then B gives "(A DESC,B,)".
    text += column.name + (column.descending ? " DESC" : "") + ",";
  }
  return text + ")" + Flag(index.primary, "primary") + Flag(index.unique, "unique") +
         Flag(index.disallowNull, "disallowNull") + Flag(index.ignoreNulls, "ignoreNulls") +
         Flag(index.foreign, "foreign") + Flag(index.rowidKey, "rowidKey") + "\n";
}

std::string Describe(const Table& table) {
  std::string text = "table " + table.name + " #" + std::to_string(table.id) + " as " +
                     table.sqliteName + Flag(table.system, "system") + "\n";
  // The step is shown only when the table has a counter column; otherwise counterIncrement is
  // ignored.
  if (table.CounterColumn() != nullptr) {
    text += "  counter step " + std::to_string(table.counterIncrement) + "\n";
  }
  // Columns and indexes are listed in stored order, unsorted, so a changed order changes the text.
  for (const Column& column : table.columns) text += Describe(column);
  for (const Index& index : table.indexes) text += Describe(index);
  for (const auto& check : table.checks) text += "  check " + check.name + " " + check.sql + "\n";
  return text;
}

std::string Describe(const Relation& relation) {
  std::string text = "relation " + relation.name + " " + relation.table + " (";
  for (const std::string& column : relation.columns) text += column + ",";
  text += ") to " + relation.referencedTable + " (";
  for (const std::string& column : relation.referencedColumns) text += column + ",";
  return text + ")\n";
}

}  // namespace

std::string DescribeCatalog(const engine::catalog::Catalog& catalog) {
  std::string text = "locale " + catalog.locale + "\n";
  // The key is printed beside the object's own name, so an entry filed under the wrong key shows.
  for (const auto& [key, table] : catalog.tables()) text += key + ": " + Describe(table);
  for (const auto& [key, relation] : catalog.relations()) text += key + ": " + Describe(relation);
  for (const auto& [key, query] : catalog.queries()) {
    text +=
        key + ": query " + query.name + " #" + std::to_string(query.id) + " " + query.sql + "\n";
  }
  return text;
}

std::string DescribeCatalogInFile(engine::sqlite::Connection& connection) {
  // Starting from an empty catalog makes the text show what the connection holds, not what a
  // catalog already in memory says.
  engine::catalog::Catalog fresh;
  engine::Status read = engine::catalog::ReadCatalog(connection, fresh);
  // A failed read comes back as text too, so a comparison with a described catalog fails and shows
  // the reason.
  return read.ok() ? DescribeCatalog(fresh) : "unreadable: " + read.description();
}

}  // namespace kelvra_test
