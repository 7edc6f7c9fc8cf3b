// DELETE [t.*] [*] FROM sources [WHERE ...]
//
// With one table the records of that table that meet the condition go. With
// joins, the table named before FROM (t.*, t may be an alias) loses the
// records that the join finds; without such a name the statement must have
// a single table.
#pragma once

#include <cstdint>

#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine {
class Database;
}

namespace engine::translate {

// Runs inside the caller's transaction; answers the records deleted.
Result<std::int64_t> RunDelete(Database& database, const ast::Delete& statement);

}  // namespace engine::translate
