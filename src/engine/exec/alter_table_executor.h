// ALTER TABLE over SQLite: fields added, dropped and changed, constraints
// added and dropped, each statement whole or not at all, with every record
// kept.
//
// A change that SQLite cannot make in place (a field added, dropped or
// changed, a relation added or dropped, a primary key that the rowid keeps
// dropped) rebuilds the table with its records (table_rebuild.h); a key, a
// unique constraint or a CHECK constraint is added or dropped in place. The
// records must meet the changed design: a value that does not convert to a
// field's new type or size, a Null in a field made required, duplicates in a
// new unique key, a record without its related record, a record that breaks
// a new CHECK constraint, each fails the statement with a description.
#pragma once

#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine::exec {

// Runs inside the caller's transaction; the caller reloads the catalog.
// Refuses besides: a field dropped or changed in type that an index, a
// relation or a CHECK constraint uses (an index keeps a field changed in
// size), the last field, a required field added without a DEFAULT to a
// table that holds records, a COUNTER made of a field that holds records,
// a constraint in ALTER COLUMN, a constraint that the table does not have,
// and a key that a relation needs.
Status ExecuteAlterTable(const Session& session, const ast::AlterTable& statement);

}  // namespace engine::exec
