// CatalogStore: the MSys catalog tables of a database file, read and written.
//
// The Jet schema lives in tables whose names begin with MSys:
//   MSysObjects        every table (Type 1), stored query (Type 5) and relation
//                      (Type 8) with Id, ParentId, Name, Type, Flags (0 for the
//                      user's objects), DateCreate and DateUpdate (date serials);
//                      the catalog tables themselves are listed as system tables.
//                      A table's row also holds its whole design: the SQLite name
//                      that stores it, its COUNTER's next number and increment
//                      (Null without one) and its fields, indexes and CHECK
//                      constraints (Design, design_json.h), so that a schema
//                      statement writes one catalog row
//   MSysRelationships  one row per field pair of each relation, with Jet's columns
//   MSysQueryTexts     the Jet SQL text of each stored query
//   MSysProperties     the locale string and its parts
// and views over the designs show them as rows, under the names of the
// catalog tables that held them before version 4:
//   MSysTables         the SQLite name that stores each table
//   MSysColumns        the fields of each table with their Jet types
//   MSysIndexes, MSysIndexColumns   each table's indexes and their fields
//   MSysCounters       the next COUNTER number of each table that has one
//   MSysCheckConstraints   the CHECK constraints of each table
// Every writer here runs inside the caller's transaction and opens a
// CatalogWriteScope itself; no other code can change these tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/catalog/catalog.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::catalog {

// PRAGMA application_id of our files ("Klvr") and PRAGMA user_version, the
// catalog version this program writes and the newest it reads. An older
// file is upgraded by the first statement that writes it, inside that
// statement's transaction (catalog_upgrade.h), and read as it is until then
// and by read-only opens.
//   1  the first catalog
//   2  CURRENCY kept as an INTEGER count of ten-thousandths (1 kept REAL
//      amounts); MSysColumns gains Precision and Scale for DECIMAL fields
//   3  DEFAULT values (MSysColumns.DefaultValue), COUNTER increments
//      (MSysCounters.Increment) and CHECK constraints (MSysCheckConstraints)
//   4  each table's design in its MSysObjects row; MSysTables, MSysColumns,
//      MSysIndexes, MSysIndexColumns, MSysCounters and MSysCheckConstraints
//      are views of it
inline constexpr std::int32_t kApplicationId = 0x4B6C7672;
inline constexpr int kCatalogVersion = 4;

// MSysObjects.Type codes, as in Jet.
inline constexpr int kTableObject = 1;
inline constexpr int kQueryObject = 5;
inline constexpr int kRelationObject = 8;
// MSysObjects.Flags of the catalog tables (Jet's flags for system tables).
inline constexpr std::int64_t kSystemTableFlags = -2147483646;

// MSysRelationships.grbit, as in Jet: a relation whose integrity is not
// enforced, and the cascades of one that is.
inline constexpr std::int64_t kRelationNotEnforced = 0x2;
inline constexpr std::int64_t kRelationCascadeUpdate = 0x100;
inline constexpr std::int64_t kRelationCascadeDelete = 0x1000;
inline constexpr std::int64_t kRelationCascadeNull = 0x2000;

// The grbit of a relation's flags, and the flags of a grbit.
std::int64_t RelationFlags(const Relation& relation);
void SetRelationFlags(Relation& relation, std::int64_t grbit);

// The functions that take a `schema` work on the catalog tables of that
// SQLite schema (the working copy of a genuine file attached to the
// connection, say); the others, and these by default, on "main".

// Makes the catalog tables of a new, empty file and keeps the locale string.
Status CreateCatalog(sqlite::Connection& connection, std::string_view locale,
                     std::string_view schema = "main");

// Replaces `catalog` by the catalog held in the file, the catalog tables
// themselves included (flagged as system tables). A catalog of an older
// version is read as that version keeps it (what it cannot hold is absent).
Status ReadCatalog(sqlite::Connection& connection, Catalog& catalog,
                   std::string_view schema = "main");

// Makes MSysCheckConstraints in a file of a catalog version before 3 (the
// upgrade step to version 3, catalog_upgrade.h).
Status CreateCheckConstraintsTable(sqlite::Connection& connection);

// Moves the designs of a file of catalog version 3 into MSysObjects, as
// `catalog` (read from that file) describes them, and makes the catalog tables
// that held them views (the upgrade step to version 4). The tables' DateUpdate
// stays as it was.
Status MoveDesignsIntoObjects(sqlite::Connection& connection, const Catalog& catalog);

// Adds the table's MSysObjects row with its design, setting table.id.
Status InsertTable(sqlite::Connection& connection, Table& table, std::string_view schema = "main");
// Removes the table's MSysObjects row, and with it its design.
Status DeleteTable(sqlite::Connection& connection, const Table& table);

// Rewrites the design of a table that exists (table.id): its fields,
// indexes, CHECK constraints and counter, and marks its DateUpdate.
Status ReplaceTableDesign(sqlite::Connection& connection, const Table& table);

// Rewrites the fields, indexes and CHECK constraints of a table that exists
// as `table` now holds them (after CREATE INDEX or DROP INDEX), and marks
// its DateUpdate. Its counter stays as the file keeps it.
Status SaveDesign(sqlite::Connection& connection, const Table& table);

// Adds the relation's MSysObjects row and its MSysRelationships rows.
Status InsertRelation(sqlite::Connection& connection, const Relation& relation,
                      std::string_view schema = "main");
Status DeleteRelation(sqlite::Connection& connection, const Relation& relation);

Status InsertQuery(sqlite::Connection& connection, StoredQuery& query,
                   std::string_view schema = "main");
Status DeleteQuery(sqlite::Connection& connection, const StoredQuery& query);

// Writes table.nextCounter back to the file within the running transaction.
// The data statements call it after numbering new records, so that a number
// is never handed out twice, also after deletes.
Status SaveCounter(sqlite::Connection& connection, const Table& table);

}  // namespace engine::catalog
