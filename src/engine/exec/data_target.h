// DataTarget: the table that an INSERT, UPDATE or DELETE changes, found and
// checked once per statement, with what storing into each of its fields
// requires (the conversion target, whether Null is refused, the default of a
// field left out) and the COUNTER numbering.
//
// The table is the in-memory catalog's own entry: taking COUNTER numbers
// changes Table::nextCounter there (see CheckCounter for how the numbering
// is kept in the file). When the statement fails, Database::Execute rolls back and
// reloads the catalog, so no number taken by a failed statement survives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"
#include "engine/translate/translation_host.h"
#include "engine/values/conversion.h"
#include "engine/values/value.h"

namespace engine::exec {

struct DataTarget {
  catalog::Table* table = nullptr;
  std::string schema = "main";      // the SQLite schema that holds the table
  std::string sqlName;              // the table's quoted qualified SQLite name
  std::int64_t counterAtStart = 1;  // Table::nextCounter before the statement
};

// The table named `name` in `catalog` (the database's own, or that of a file
// attached under `schema` for IN "file"), ready to be changed. Fails when the
// database is read-only, when the name is a catalog (MSys) table, a stored
// query, or no table at all.
Result<DataTarget> FindDataTarget(const Session& session, catalog::Catalog& catalog,
                                  const std::string& schema, std::string_view name);

// The table of `target` (its table, schema and sqlName set), once found,
// made ready for the statement: the work of FindDataTarget that is not
// finding the table, done again by every statement that changes it.
Status ReadyDataTarget(const Session& session, const catalog::Catalog& catalog, DataTarget& target);

// Fails when the database is read-only, when `name` is a catalog table, or
// when `file`, the IN "file" that holds the table (nullptr: the database),
// refuses changes (a genuine file). Used for targets found through a FROM
// list.
Status CheckChangeable(const Session& session, std::string_view name,
                       const translate::AttachedFile* file = nullptr);

// Makes `table` of `catalog`, a table under `schema` that the statement is
// to change, ready for the change: a table of a genuine file's working copy
// is copied with its indexes and relations (WorkingCopies::PrepareChange).
// Ok at once for a table of a file of ours.
Status PrepareChange(const Session& session, const catalog::Catalog& catalog,
                     const std::string& schema, const catalog::Table& table);

// The refusal of an UPDATE or DELETE whose target, a table of an IN "file",
// cannot be changed; checked before the statement's sources are translated,
// which would copy a genuine table's rows for nothing. Ok for every other
// target.
Status CheckTargetFile(translate::TranslationHost& host, const ast::Source& target);

// The description of a database that refuses writes.
Status ReadOnlyDatabase(const Session& session);

// True when the field refuses Null: NOT NULL, a primary key field, or a field
// of an index that disallows Null (the catalog keeps Column::required so).
bool IsRequired(const catalog::Table& table, const catalog::Column& column);

// What ConvertForStore needs to store into `column`.
StoreTarget StoreTargetOf(const catalog::Column& column, bool required);

// The value of a field that an INSERT leaves out: False for BIT (never Null),
// Null for the others (which a required field then refuses).
Value DefaultValue(const catalog::Column& column);

// The next COUNTER number of the table, taken (numbers are never reused;
// they grow by the table's increment). Fails when the numbers of a LONG are
// used up.
Result<std::int64_t> TakeCounter(catalog::Table& table);

// An explicit COUNTER value moves the numbering past it, by one increment.
void MovePastCounter(catalog::Table& table, std::int64_t value);

// The numbering of a table read from the file is the saved number or one
// past the highest number stored, whichever is greater: an INSERT saves
// nothing but its records (one page less to write per statement), and a
// DELETE, which may remove the highest number, saves the numbering first.
// Raises nextCounter so once per table after the catalog was read.
Status CheckCounter(sqlite::Connection& connection, const std::string& schema,
                    catalog::Table& table);

}  // namespace engine::exec
