// The data statements: INSERT, UPDATE and DELETE translated to SQLite and run
// inside the caller's transaction, with every stored value converted to its
// field's Jet type and checked (type, range, size, required, COUNTER), and
// Jet's descriptions for unique and relation refusals.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// `statement` holds an Insert, Update or Delete; answers the records
// affected. `values` are the values of its declared parameters (EXECUTE),
// one per parameter, each of its declared type; without them a statement
// that declares parameters fails, naming them.
Result<std::int64_t> ExecuteData(const Session& session, const ast::Statement& statement,
                                 const std::vector<Value>* values = nullptr);

}  // namespace engine::exec
