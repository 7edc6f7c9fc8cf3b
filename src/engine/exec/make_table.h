// SELECT ... INTO table FROM ...: Jet's make-table query. A new table gets one
// field for each field of the result, of the type (and size) of the table
// field it comes from, or of the expression's type (text as TEXT(255)); a
// COUNTER comes over as LONG, as Jet makes it, and no key, index, required
// field or default comes with it. The result's records are then inserted as
// INSERT INTO table SELECT ... inserts them, so that each value is stored
// with the same conversions and checks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// True for a SELECT ... INTO.
bool MakesTable(const ast::SelectStatement& select);

// Runs inside the caller's transaction and answers the records inserted.
// Refuses a table name that is taken, INTO table IN "file", and a UNION.
// `values`: those of the statement's declared parameters (EXECUTE).
Result<std::int64_t> RunMakeTable(const Session& session, ast::SelectStatement select,
                                  const std::vector<Value>* values);

}  // namespace engine::exec
