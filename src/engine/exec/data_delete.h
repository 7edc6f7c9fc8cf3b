// DELETE [t.*] [*] FROM sources [WHERE ...]
//
// With one table the records of that table that meet the condition go. With
// joins, the table named before FROM (t.*, t may be an alias) loses the
// records that the join finds; without such a name the statement must have
// a single table.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// Runs inside the caller's transaction; answers the records deleted.
// `values`: the values of the statement's declared parameters (EXECUTE), as
// ExecuteData takes them.
Result<std::int64_t> RunDelete(const Session& session, const ast::Delete& statement,
                               const std::vector<Value>* values = nullptr);

}  // namespace engine::exec
