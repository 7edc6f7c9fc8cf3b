// CREATE TABLE over SQLite: the Jet table with its fields, keys, unique
// constraints and relations becomes one STRICT SQLite table with FOREIGN KEY
// clauses, one SQLite index per Jet index, and its catalog rows.
#pragma once

#include "engine/catalog/catalog.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// Runs inside the caller's transaction; writes the file, then adds the
// table and its relations to `catalog`. Refuses, each
// with a description naming the object: a taken or invalid name, a table
// without fields, a field named twice, the VALUE type, an invalid TEXT or
// BINARY size, a second COUNTER, an unknown field in a constraint, a second
// primary key, a clash of index names, a reference to a missing table, to
// fields without a unique index, or to fields of another type.
Status ExecuteCreateTable(sqlite::Connection& connection, catalog::Catalog& catalog,
                          const ast::CreateTable& statement);

}  // namespace engine::exec
