// Queries: a SELECT (or TRANSFORM) tree translated to SQLite SQL with its
// names resolved against the catalog and a static Jet type for every result
// field, and run as a streaming Cursor.
#pragma once

#include <memory>
#include <vector>

#include "engine/cursor.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// `values`: the values of the query's declared parameters (EXECUTE), one
// per parameter of its type; without them a query that declares parameters
// fails, naming them.
Result<std::unique_ptr<Cursor>> OpenCursor(const Session& session,
                                           const ast::SelectStatement& query,
                                           const std::vector<Value>* values = nullptr);

// Translates the query without running it: checks that every table, stored
// query and field it names exists. Used before a query is stored.
Status CheckQuery(const Session& session, const ast::SelectStatement& query);

}  // namespace engine::exec
