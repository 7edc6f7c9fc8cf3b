// Queries: a SELECT (or TRANSFORM) tree translated to SQLite SQL with its
// names resolved against the catalog and a static Jet type for every result
// field, and run as a streaming Cursor.
#pragma once

#include <memory>

#include "engine/cursor.h"
#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine {
class Database;
}

namespace engine::translate {

Result<std::unique_ptr<Cursor>> OpenCursor(Database& database, const ast::SelectStatement& query);

// Translates the query without running it: checks that every table, stored
// query and field it names exists. Used before a query is stored.
Status CheckQuery(Database& database, const ast::SelectStatement& query);

}  // namespace engine::translate
