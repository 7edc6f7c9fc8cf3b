// DROP TABLE and DROP INDEX over SQLite, with the catalog rows they remove.
#pragma once

#include "engine/catalog/catalog.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// DROP TABLE: refused for a missing or catalog table and while a relation of
// another table references it; drops the table's indexes and its own
// relations with it. Runs inside the caller's transaction, and changes
// `catalog` once the file is changed.
Status ExecuteDropTable(sqlite::Connection& connection, catalog::Catalog& catalog,
                        const ast::Drop& statement);

// DROP INDEX i ON t: refused for a missing table or index, and for an index
// that a relation needs (its foreign index, or the unique index it references).
Status ExecuteDropIndex(sqlite::Connection& connection, catalog::Catalog& catalog,
                        const ast::Drop& statement);

}  // namespace engine::exec
