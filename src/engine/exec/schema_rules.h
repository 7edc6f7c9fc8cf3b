// SchemaRules: the checks and SQLite steps that several schema statements
// share: a new object's name, the table a statement changes, the fields a
// constraint or index names, and the SQLite index behind a Jet index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// A valid Jet name, not reserved for the catalog, that no table, stored
// query or relation bears. `what` names the kind ("table", "query", ...).
Status CheckNewObjectName(const catalog::Catalog& catalog, std::string_view what,
                          std::string_view name);

// The user's table of that name: refuses a missing table and a catalog table.
Result<const catalog::Table*> FindChangeableTable(const catalog::Catalog& catalog,
                                                  std::string_view name);

// The fields `names` of `table`, in their stored spelling: refuses an
// unknown field and a field named twice. `owner` names what lists them in
// the description ("constraint 'pk'", "index 'ix'").
Result<std::vector<std::string>> ResolveFields(const catalog::Table& table,
                                               const std::vector<std::string>& names,
                                               std::string_view owner);

// Makes the SQLite index of `index` on `table`. Existing records that break
// a unique index fail with a description naming the index and the table.
Status CreateSqliteIndex(sqlite::Connection& connection, const catalog::Table& table,
                         const catalog::Index& index);

// A field that `index` of `table` requires (a primary key, DISALLOW NULL)
// must hold no Null in any existing record; fails naming the field.
Status CheckNoNulls(sqlite::Connection& connection, const catalog::Table& table,
                    const catalog::Index& index);

// The relation that cannot do without `index` of `table`, if any: the
// relation the index was made for, or one whose referenced fields no other
// index of the table keeps unique.
const catalog::Relation* RelationNeeding(const catalog::Catalog& catalog,
                                         const catalog::Table& table, const catalog::Index& index);

// True for a primary key that the table's rowid can keep: one ascending
// LONG (or COUNTER) field.
bool FitsRowid(const catalog::Table& table, const catalog::Index& index);

// A unique index without IGNORE NULL on exactly the fields `columns` (in any
// order), which a relation can reference; nullptr when there is none.
const catalog::Index* FindReferenceableIndex(const catalog::Table& table,
                                             const std::vector<std::string>& columns);

// 'a', 'b' for descriptions.
std::string QuotedList(const std::vector<std::string>& names);

}  // namespace engine::exec
