// UPDATE t [INNER | LEFT JOIN ... ON ...] SET field = expression, ... [WHERE ...]
//
// Every SET expression sees the record as it was before the statement, and
// every new value is converted to its field's type as on insert: literals in
// C++, other values by jet_store. A COUNTER field cannot be set. With joins
// the new values are computed over the whole join and applied to the target
// table's rows by rowid (SQLite's UPDATE ... FROM). When the fields set
// belong to several tables of the joins, the join's rows and new values are
// read first (held in memory) and then applied to each table by rowid.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// Runs inside the caller's transaction; answers the records updated.
// `values`: the values of the statement's declared parameters (EXECUTE), as
// ExecuteData takes them.
Result<std::int64_t> RunUpdate(const Session& session, const ast::Update& update,
                               const std::vector<Value>* values = nullptr);

}  // namespace engine::exec
