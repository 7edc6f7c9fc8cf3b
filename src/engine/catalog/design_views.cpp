#include "engine/catalog/design_views.h"

#include <initializer_list>
#include <string_view>

namespace engine::catalog {

namespace {

// Each view joins the user's tables, the rows of MSysObjects (`o`) that hold
// a design, with the entries of a part of the design (json_each), and the
// elements of each entry (`e`), one row an element; GROUP BY gathers an
// entry's rows into one.

// The columns `names` from the elements `first`, `first` + 1, ... of each
// entry: in a group, only the element of that position gives its CASE a
// value.
std::string Elements(int first, std::initializer_list<const char*> names) {
  std::string sql;
  int element = first;
  for (const char* name : names) {
    if (!sql.empty()) sql += ", ";
    sql += "max(CASE e.\"key\" WHEN " + std::to_string(element++) + " THEN e.\"value\" END) AS \"" +
           name + "\"";
  }
  return sql;
}

// The FROM clause over the entries `entries` (json_each calls, the last one
// named `entry`), grouped by `groups`.
std::string FromEntries(std::string_view entries, std::string_view entry, std::string_view groups) {
  return " FROM \"MSysObjects\" AS o, " + std::string(entries) + ", json_each(" +
         std::string(entry) + ".\"value\") AS e WHERE o.\"Design\" IS NOT NULL GROUP BY " +
         std::string(groups);
}

std::string ColumnsView() {
  return "SELECT o.\"Id\" AS \"TableId\", c.\"key\" AS \"Position\", " +
         Elements(0, {"Name", "SqliteName", "Type", "Size", "NotNull", "Counter", "Precision",
                      "Scale", "DefaultValue"}) +
         FromEntries("json_each(o.\"Design\", '$.Columns') AS c", "c", "o.\"Id\", c.\"key\"");
}

std::string IndexesView() {
  return "SELECT " + Elements(0, {"SqliteName"}) + ", o.\"Id\" AS \"TableId\", " +
         Elements(1,
                  {"Name", "IsPrimary", "IsUnique", "DisallowNull", "IgnoreNulls", "IsForeign"}) +
         FromEntries("json_each(o.\"Design\", '$.Indexes') AS i", "i", "o.\"Id\", i.\"key\"");
}

// The fields of each index (`c`), named by the index's SQLite name, its
// first element: the one row of json_each at that path (`n`).
std::string IndexColumnsView() {
  return "SELECT n.\"value\" AS \"IndexName\", c.\"key\" AS \"Position\", " +
         Elements(0, {"ColumnName", "Descending"}) +
         FromEntries(
             "json_each(o.\"Design\", '$.Indexes') AS i, json_each(i.\"value\", '$[0]') AS n, "
             "json_each(i.\"value\", '$[7]') AS c",
             "c", "o.\"Id\", i.\"key\", c.\"key\"");
}

std::string ChecksView() {
  return "SELECT o.\"Id\" AS \"TableId\", " + Elements(0, {"Name", "Sql"}) +
         FromEntries("json_each(o.\"Design\", '$.Checks') AS k", "k", "o.\"Id\", k.\"key\"");
}

constexpr const char* kTablesView =
    "SELECT o.\"Id\" AS \"TableId\", o.\"SqliteName\" AS \"SqliteName\" FROM \"MSysObjects\" AS o "
    "WHERE o.\"Design\" IS NOT NULL";
constexpr const char* kCountersView =
    "SELECT o.\"Id\" AS \"TableId\", o.\"NextValue\" AS \"NextValue\", "
    "o.\"Increment\" AS \"Increment\" FROM \"MSysObjects\" AS o "
    "WHERE o.\"Design\" IS NOT NULL AND o.\"NextValue\" IS NOT NULL";

std::string CreateView(std::string_view name, std::string_view select) {
  return "CREATE VIEW \"" + std::string(name) + "\" AS " + std::string(select) + ";\n";
}

}  // namespace

std::string DesignViewsSql() {
  return CreateView("MSysTables", kTablesView) + CreateView("MSysColumns", ColumnsView()) +
         CreateView("MSysIndexes", IndexesView()) +
         CreateView("MSysIndexColumns", IndexColumnsView()) +
         CreateView("MSysCounters", kCountersView) +
         CreateView("MSysCheckConstraints", ChecksView());
}

}  // namespace engine::catalog
