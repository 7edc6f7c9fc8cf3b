// INSERT INTO t [(fields)] VALUES (...) and INSERT INTO t [(fields)] SELECT ...
//
// The SQLite INSERT always lists every column of the table, so that a field
// left out gets its Jet default explicitly: the next COUNTER number, False
// for BIT, Null otherwise (which a required field refuses). VALUES made of
// literals only (the common case of a script) are converted in C++ and bound
// to one cached prepared statement per table and field list; other values
// are translated and converted by jet_store as SQLite computes them. A
// SELECT's fields go to the target fields of the same name when no field
// list is given; the fields stored alike in both tables go in as they are,
// and a SELECT of one table's records as SQLite copies them (record_copy.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// Runs inside the caller's transaction; answers the records inserted.
// `values`: the values of the statement's declared parameters (EXECUTE), as
// ExecuteData takes them.
Result<std::int64_t> RunInsert(const Session& session, const ast::Insert& insert,
                               const std::vector<Value>* values = nullptr);

}  // namespace engine::exec
