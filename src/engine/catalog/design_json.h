// DesignJson: a table's design as its MSysObjects row keeps it, in the
// column Design, so that a schema statement writes one catalog row.
//
// The text is JSON:
//   {"Columns": [[Name, SqliteName, Type, Size, NotNull, Counter, Precision,
//                 Scale, DefaultValue or null], ...],
//    "Indexes": [[SqliteName, Name, IsPrimary, IsUnique, DisallowNull,
//                 IgnoreNulls, IsForeign, [[ColumnName, Descending], ...]], ...],
//    "Checks":  [[Name, Sql], ...]}
// fields, indexes and CHECK constraints in their order, flags as 0 or 1.
// The catalog reads it with its own parser (json_value.h), which costs less
// than SQLite's JSON functions at every open; design_views.h shows it to
// queries as the catalog tables that held it by rows before.
#pragma once

#include <string>
#include <string_view>

#include "engine/catalog/catalog.h"
#include "engine/status.h"

namespace engine::catalog {

std::string DesignJson(const Table& table);

// Adds the fields, indexes and CHECK constraints of the design `json` to
// `table` (whose name the failures give). Fails, naming the table, when the
// text is not a design of this form or names an unknown type.
Status ReadDesignJson(std::string_view json, Table& table);

}  // namespace engine::catalog
