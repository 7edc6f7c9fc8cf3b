// CREATE [UNIQUE] INDEX over SQLite: a Jet index with its options becomes
// one SQLite index (partial for IGNORE NULL) and its catalog rows.
#pragma once

#include "engine/catalog/catalog.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// Runs inside the caller's transaction; writes the file, then adds the index
// to its table in `catalog`. Refuses, each
// with a description naming the object: a missing or catalog table, an
// invalid or taken index name, an unknown field, a second primary key, and
// existing records that break the index (duplicates in a unique index, Null
// in the fields of a primary key or a DISALLOW NULL index).
Status ExecuteCreateIndex(sqlite::Connection& connection, catalog::Catalog& catalog,
                          const ast::CreateIndex& statement);

}  // namespace engine::exec
