// CREATE TABLE over SQLite: the Jet table with its fields, keys, unique
// constraints and relations becomes one STRICT SQLite table with FOREIGN KEY
// clauses, one SQLite index per Jet index, and its catalog rows.
#pragma once

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine::exec {

// Runs inside the caller's transaction; writes the file, then adds the
// table and its relations to session.catalog. Refuses, each with a
// description naming the object: a taken or invalid name, a table
// without fields, a field named twice, the VALUE type, an invalid TEXT or
// BINARY size, a second COUNTER, a COUNTER seed beyond a LONG or an
// increment below 1, an unknown field in a constraint, a second primary
// key, a clash of index or constraint names, a reference to a missing
// table, to fields without a unique index, or to fields of another type, ON
// UPDATE SET NULL, SET NULL on a required field, a DEFAULT that is no value
// for its field, and a CHECK that is no condition of the table's records.
Status ExecuteCreateTable(const Session& session, const ast::CreateTable& statement);

}  // namespace engine::exec
