// TableRebuild: the SQLite table of a Jet table made anew, under the same
// SQLite name, for the changes that SQLite cannot make in place: fields
// added, dropped or changed in type, size or requiredness, relations added
// or dropped, a primary key that the rowid keeps dropped. Runs inside the
// caller's transaction, which must be rolled back when it fails; the
// catalog rows are the caller's to change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// How a field of the rebuilt table gets its value in each existing record.
struct FieldFill {
  enum class From {
    nothing,       // Null (False for a BIT)
    oldField,      // the record's value of `old`, converted to the new field
    defaultValue,  // the new field's DEFAULT
    numbering,     // a new COUNTER: its next number, then a step further for each record
  };
  From from = From::nothing;
  const catalog::Column* old = nullptr;  // oldField: a field of the table before
};

// Each field of `table` filled from its own old value: a table rebuilt with
// the same fields.
std::vector<FieldFill> SameFields(const catalog::Table& table);

// Copies the records of `before` out, drops its SQLite table, makes it again
// as `after` with its indexes and a FOREIGN KEY clause for each relation of
// `foreign` (those whose foreign table it is), and puts every record back
// under its rowid (or its rowid key), filled as `fills` says (one for each
// field of `after`). The FOREIGN KEY clauses of other tables name the table,
// so they find the new one. A value converted from an old field that does
// not fit its new field fails with the description of any such store, never
// cut or changed in kind; so do duplicates in a unique index, naming it, and
// a record left without its related record, naming the relation. The
// records' rules (CHECK, cascades) do not act while they are put back.
// Answers the number of records.
Result<std::int64_t> RebuildTable(sqlite::Connection& connection, const catalog::Catalog& catalog,
                                  const catalog::Table& before, const catalog::Table& after,
                                  const std::vector<FieldFill>& fills,
                                  const std::vector<catalog::Relation>& foreign);

}  // namespace engine::exec
