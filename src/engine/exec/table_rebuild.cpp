#include "engine/exec/table_rebuild.h"

#include <sqlite3.h>

#include <string>

#include "engine/exec/data_target.h"
#include "engine/exec/default_value.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/store_call.h"
#include "engine/exec/table_rules.h"
#include "engine/exec/table_sql.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::Column;
using catalog::Relation;
using catalog::Table;
using sqlite::Connection;
using sqlite::QuoteIdentifier;

namespace {

// The records wait here while the table is made anew, with their rowids; a
// Jet name holds no '.', so that no field or table can bear these names.
constexpr const char* kHolding = "jet.rebuild";
constexpr const char* kRowid = "jet.rowid";

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

// The value of an old field stored as it is: the new field keeps its type,
// holds at least its size, keeps a DECIMAL's precision and scale (any other
// one converts each value, refusing one it cannot hold) and is no more
// required than it was.
bool SameStorage(const Column& before, const Column& after) {
  return before.type == after.type && before.size <= after.size &&
         (before.size == 0) == (after.size == 0) && before.precision == after.precision &&
         before.scale == after.scale && (before.required || !after.required);
}

// The SQL of one new field's value over a record of the holding table.
Result<std::string> FillSql(const Table& after, const Column& column, const FieldFill& fill,
                            translate::TranslationContext& context) {
  switch (fill.from) {
    case FieldFill::From::oldField: {
      const std::string value = QuoteIdentifier(fill.old->sqliteName);
      if (SameStorage(*fill.old, column)) return value;
      return StoreCall(value, fill.old->type, column, IsRequired(after, column),
                       context.AddParameter(Value::Text(column.name)));
    }
    case FieldFill::From::defaultValue:
      return DefaultStoreSql(after, column, context);
    case FieldFill::From::numbering:
      return "CAST(" + std::to_string(after.nextCounter) + " + (row_number() OVER (ORDER BY " +
             QuoteIdentifier(kRowid) + ") - 1) * " + std::to_string(after.counterIncrement) +
             " AS INTEGER)";
    case FieldFill::From::nothing:
      break;
  }
  if (column.type == JetType::jetBit) return std::string("0");
  if (!IsRequired(after, column)) return std::string("NULL");
  return StoreCall("NULL", JetType::jetNull, column, true,
                   context.AddParameter(Value::Text(column.name)));
}

bool HasRowidKey(const Table& table) {
  for (const catalog::Index& index : table.indexes) {
    if (index.rowidKey) return true;
  }
  return false;
}

// Why putting the records back failed: a value that did not store, a
// duplicate, a required field left Null.
Status PutBackFailure(Connection& connection, const Table& after) {
  sqlite3* db = connection.handle();
  const std::string message = sqlite3_errmsg(db);
  switch (sqlite3_extended_errcode(db)) {
    case SQLITE_CONSTRAINT_FUNCTION:
      return Status::Constraint(message);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return Status::Constraint("The records of table " + Quote(after.name) +
                                " hold duplicate values in the fields of one of its unique "
                                "indexes.");
    case SQLITE_CONSTRAINT_NOTNULL:
      return Status::Constraint("A required field of table " + Quote(after.name) +
                                " would be Null in its records.");
    default:
      return connection.LastError("changing the table");
  }
}

Result<std::int64_t> PutRecordsBack(Connection& connection, const Catalog& catalog,
                                    const Table& after, const std::vector<FieldFill>& fills) {
  RulesHost host(catalog);
  translate::TranslationContext context(host);
  const bool ownRowid = !HasRowidKey(after);
  std::string columns = ownRowid ? "rowid" : "";
  std::string values = ownRowid ? QuoteIdentifier(kRowid) : "";
  for (std::size_t i = 0; i < after.columns.size(); ++i) {
    auto value = FillSql(after, after.columns[i], fills[i], context);
    if (!value.ok()) return value.status();
    if (!columns.empty()) {
      columns += ", ";
      values += ", ";
    }
    columns += QuoteIdentifier(after.columns[i].sqliteName);
    values += *value;
  }
  auto insert = connection.PrepareUncached(context.WithCommonTables(
      "INSERT INTO main." + QuoteIdentifier(after.sqliteName) + " (" + columns + ") SELECT " +
      values + " FROM temp." + QuoteIdentifier(kHolding) + " ORDER BY " + QuoteIdentifier(kRowid)));
  if (!insert.ok()) return insert.status();
  BindValues(insert->get(), context.parameters());
  if (!insert->Run().ok()) return PutBackFailure(connection, after);
  return static_cast<std::int64_t>(sqlite3_changes64(connection.handle()));
}

// A record without its related record, named by its relation (a relation
// from the table) or by the table that references it.
Status CheckRelations(Connection& connection, const Catalog& catalog, const Table& after,
                      const std::vector<Relation>& foreign) {
  int pending = 0;
  int highest = 0;
  sqlite3_db_status(connection.handle(), SQLITE_DBSTATUS_DEFERRED_FKS, &pending, &highest, 0);
  if (pending == 0) return Status::Ok();
  auto check = connection.PrepareUncached("SELECT parent FROM pragma_foreign_key_check(?1)");
  if (!check.ok()) return check.status();
  check->Bind(1, after.sqliteName);
  const std::string parent = check->Step() ? check->Text(0) : std::string();
  for (const ForeignKeySql& key : ForeignKeysOf(catalog, after, foreign)) {
    if (catalog::FoldName(key.parent->sqliteName) != catalog::FoldName(parent)) continue;
    return Status::Constraint("Records of table " + Quote(after.name) +
                              " have no related record in table " + Quote(key.parent->name) +
                              ", so relation " + Quote(key.relation->name) + " cannot hold.");
  }
  return Status::Constraint("The change to table " + Quote(after.name) +
                            " breaks the referential integrity of one of its relations.");
}

}  // namespace

std::vector<FieldFill> SameFields(const Table& table) {
  std::vector<FieldFill> fills;
  for (const Column& column : table.columns) {
    fills.push_back(FieldFill{FieldFill::From::oldField, &column});
  }
  return fills;
}

// Relation checks are deferred meanwhile: dropping the table leaves the
// records that reference it without theirs until the records are back, and
// SQLite counts each such record until then; when the count is not back at
// zero, a relation is broken.
Result<std::int64_t> RebuildTable(Connection& connection, const Catalog& catalog,
                                  const Table& before, const Table& after,
                                  const std::vector<FieldFill>& fills,
                                  const std::vector<Relation>& foreign) {
  if (fills.size() != after.columns.size()) {
    return Status::Internal("A rebuilt table needs one way to fill each field.");
  }
  const std::string table = "main." + QuoteIdentifier(before.sqliteName);
  const std::string holding = "temp." + QuoteIdentifier(kHolding);
  connection.ClearCache();  // no statement may hold the table while it is dropped
  ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA defer_foreign_keys = ON"));
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE IF EXISTS " + holding));
  ENGINE_RETURN_IF_ERROR(connection.Exec("CREATE TEMP TABLE " + QuoteIdentifier(kHolding) +
                                         " AS SELECT rowid AS " + QuoteIdentifier(kRowid) +
                                         ", * FROM " + table));
  auto held = connection.QueryInteger("SELECT count(*) FROM " + holding);
  if (!held.ok()) return held.status();
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + table));
  ENGINE_RETURN_IF_ERROR(
      connection.Exec(SqliteTableSql(after, ForeignKeysOf(catalog, after, foreign))));
  // The indexes first: a relation to the table itself needs its unique index
  // while the records arrive.
  for (const catalog::Index& index : after.indexes) {
    if (!index.rowidKey) ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection, after, index));
  }
  auto moved = PutRecordsBack(connection, catalog, after, fills);
  if (!moved.ok()) return moved.status();
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + holding));
  if (*moved != *held) {
    return Status::Internal("Table '" + after.name + "' held " + std::to_string(*held) +
                            " records before it was rebuilt and " + std::to_string(*moved) +
                            " after; nothing was changed.");
  }
  ENGINE_RETURN_IF_ERROR(CheckRelations(connection, catalog, after, foreign));
  return moved;
}

}  // namespace engine::exec
