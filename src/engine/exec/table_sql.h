// The SQLite table behind a Jet table: the CREATE TABLE statement that
// CREATE TABLE runs, and that a rebuild of the table runs again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"

namespace engine::exec {

// A relation from the table, with the table it references (the table itself
// for a relation to itself).
struct ForeignKeySql {
  const catalog::Relation* relation = nullptr;
  const catalog::Table* parent = nullptr;
};

// The field of the table's rowid key (Index::rowidKey), or nullptr.
const catalog::Column* RowidColumn(const catalog::Table& table);

// CREATE TABLE for `table`, STRICT: each field in the storage class of its
// Jet type (a BIT never Null and False by default, text in the General
// order), NOT NULL where the field is declared so, the field of its rowid key
// (Index::rowidKey) as INTEGER PRIMARY KEY, and a FOREIGN KEY per relation.
// Its indexes are made apart (CreateSqliteIndex). The table is made in the
// SQLite schema `schema` when one is named (a working copy's), else in the
// one that SQLite chooses, "main".
std::string SqliteTableSql(const catalog::Table& table, const std::vector<ForeignKeySql>& keys,
                           std::string_view schema = {});

// The foreign keys of the enforced ones of `relations` (relations from
// `table`), each with the table it references: `table` itself or a table of
// `catalog`. The answer
// points into `relations`, `table` and `catalog`.
std::vector<ForeignKeySql> ForeignKeysOf(const catalog::Catalog& catalog,
                                         const catalog::Table& table,
                                         const std::vector<catalog::Relation>& relations);

}  // namespace engine::exec
