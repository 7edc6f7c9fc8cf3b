// WorkingCopy::MakeChangeable: the tables of a genuine file's working copy
// made ready for the statements that change them.
#include <set>
#include <vector>

#include "engine/exec/schema_rules.h"
#include "engine/exec/table_rebuild.h"
#include "engine/exec/working_copy.h"

namespace engine::exec {

namespace {

// `table` and every table that enforced relations join to it, directly or
// through others: a change to one is checked against, or cascades to, the
// others.
std::vector<const catalog::Table*> RelatedTables(const catalog::Catalog& catalog,
                                                 const catalog::Table& table) {
  std::vector<const catalog::Table*> group = {&table};
  std::set<std::string> seen = {catalog::FoldName(table.name)};
  for (std::size_t next = 0; next < group.size(); ++next) {
    std::vector<const catalog::Relation*> relations = catalog.RelationsFrom(group[next]->name);
    for (const catalog::Relation* relation : catalog.RelationsTo(group[next]->name)) {
      relations.push_back(relation);
    }
    for (const catalog::Relation* relation : relations) {
      if (!relation->enforced) continue;
      for (const std::string& name : {relation->table, relation->referencedTable}) {
        const catalog::Table* other = catalog.FindTable(name);
        if (other != nullptr && seen.insert(catalog::FoldName(name)).second) group.push_back(other);
      }
    }
  }
  return group;
}

std::vector<catalog::Relation> EnforcedRelationsFrom(const catalog::Catalog& catalog,
                                                     const catalog::Table& table) {
  std::vector<catalog::Relation> enforced;
  for (const catalog::Relation* relation : catalog.RelationsFrom(table.name)) {
    if (relation->enforced) enforced.push_back(*relation);
  }
  return enforced;
}

}  // namespace

catalog::Table CopiedShape(const catalog::Table& table) {
  catalog::Table shape = table;
  for (catalog::Column& column : shape.columns) column.notNull = false;
  for (catalog::Index& index : shape.indexes) index.rowidKey = FitsRowid(shape, index);
  return shape;
}

Status WorkingCopy::AddMissingIndexes(const catalog::Table& table) {
  auto list = connection_.PrepareUncached(
      "SELECT name FROM main.sqlite_schema WHERE type = 'index' AND tbl_name = ?1",
      "reading the working copy");
  if (!list.ok()) return list.status();
  list->Bind(1, table.sqliteName);
  std::set<std::string> present;
  while (list->Step()) present.insert(list->Text(0));
  ENGINE_RETURN_IF_ERROR(list->stepStatus());
  const catalog::Table shape = CopiedShape(table);
  for (const catalog::Index& index : shape.indexes) {
    if (index.rowidKey || present.count(index.sqliteName) != 0) continue;
    ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection_, shape, index));
  }
  return Status::Ok();
}

Result<bool> WorkingCopy::LacksForeignKeys(const catalog::Table& table,
                                           const catalog::Catalog& catalog) {
  const std::size_t wanted = EnforcedRelationsFrom(catalog, table).size();
  if (wanted == 0) return false;
  auto keys = connection_.PrepareUncached(
      "SELECT count(DISTINCT id) FROM pragma_foreign_key_list(?1, 'main')",
      "reading the working copy");
  if (!keys.ok()) return keys.status();
  keys->Bind(1, table.sqliteName);
  if (!keys->Step()) return keys->stepStatus();
  return static_cast<std::size_t>(keys->Integer(0)) < wanted;
}

Status WorkingCopy::MakeChangeable(const catalog::Catalog& catalog, const catalog::Table& table) {
  if (table.system || ready_.count(table.id) != 0) return Status::Ok();
  const std::vector<const catalog::Table*> group = RelatedTables(catalog, table);
  // A table of the file may bear a catalog name (MSysCompactError): the
  // copy's own code changes it.
  sqlite::CatalogWriteScope scope(connection_);
  for (const catalog::Table* member : group) ENGINE_RETURN_IF_ERROR(Fill(*member));
  // Every index first, so that each relation finds the unique index that it
  // references; then each table that lacks its FOREIGN KEY clauses is made
  // anew with them, its indexes with it.
  for (const catalog::Table* member : group) ENGINE_RETURN_IF_ERROR(AddMissingIndexes(*member));
  for (const catalog::Table* member : group) {
    Result<bool> lacks = LacksForeignKeys(*member, catalog);
    if (!lacks.ok()) return lacks.status();
    if (!*lacks) continue;
    const catalog::Table shape = CopiedShape(*member);
    auto rebuilt = RebuildTable(connection_, catalog, shape, shape, SameFields(shape),
                                EnforcedRelationsFrom(catalog, *member));
    if (!rebuilt.ok()) return rebuilt.status();
  }
  for (const catalog::Table* member : group) ready_.insert(member->id);
  return Status::Ok();
}

}  // namespace engine::exec
