#include "engine/genuine/schema_reader.h"

#include <map>
#include <utility>

#include "engine/genuine/column_kind.h"
#include "engine/genuine/property_blob.h"
#include "engine/genuine/query_builder.h"
#include "engine/genuine/system_table.h"

namespace engine::genuine {
namespace {

constexpr std::uint32_t kCatalogPage = 2;
constexpr std::int64_t kPageOfId = 0x00FFFFFF;
constexpr std::uint32_t kSystemFlags = 0x80000002u;

// What a writer cannot carry, as otherObjects names it; "" for the rest.
std::string OtherObjectKind(std::int64_t type) {
  switch (type) {
    case objectForm:
      return "a form";
    case objectMacro:
      return "a macro";
    case objectReport:
      return "a report";
    case objectModule:
      return "a module";
    case objectPage:
      return "a data access page";
    default:
      return "";
  }
}

struct Catalog {
  std::vector<std::pair<std::string, std::uint32_t>> userTables;
  std::map<std::string, std::uint32_t> systemTables;
  std::vector<QueryObject> queries;
  std::vector<NotRead> otherObjects;
  std::map<std::string, std::vector<std::uint8_t>> properties;  // LvProp of each user table
};

Catalog ReadCatalog(const SystemTable& objects) {
  Catalog catalog;
  for (const Row& row : objects.rows()) {
    const std::string name = objects.Text(row, "Name");
    const std::int64_t type = objects.Integer(row, "Type");
    const auto flags = static_cast<std::uint32_t>(objects.Integer(row, "Flags"));
    const auto page = static_cast<std::uint32_t>(objects.Integer(row, "Id") & kPageOfId);
    if (type == objectTable && (flags & kSystemFlags) != 0) {
      catalog.systemTables[name] = page;
    } else if (type == objectTable) {
      catalog.userTables.emplace_back(name, page);
      catalog.properties[name] = objects.Bytes(row, "LvProp");
    } else if (type == objectQuery) {
      catalog.queries.push_back(
          {static_cast<std::int32_t>(objects.Integer(row, "Id")), name, flags});
    } else if (type == objectLinked || type == objectLinkedOdbc) {
      const std::string target = objects.Text(row, "Database");
      const std::string table = objects.Text(row, "ForeignName");
      catalog.otherObjects.push_back(
          {name, "a linked table (" + table + (target.empty() ? "" : " in " + target) + ")"});
    } else if (const std::string kind = OtherObjectKind(type); !kind.empty()) {
      catalog.otherObjects.push_back({name, kind});
    }
  }
  return catalog;
}

// The user's indexes of the definition, or (`referencedSide`) the copies
// of a relation's key that Jet keeps on the referenced side.
std::vector<Index> IndexesOf(const TableDefinition& definition, bool referencedSide) {
  std::map<int, std::string> names;
  for (const auto& column : definition.columns) names[column.number] = column.name;
  std::vector<Index> indexes;
  for (const auto& d : definition.indexes) {
    if (d.onOneSide != referencedSide) continue;
    Index index;
    index.name = d.name;
    for (const auto& c : d.columns) index.columns.push_back({names[c.columnNumber], !c.ascending});
    index.primary = d.kind == 1;
    index.foreign = d.kind == 2;
    index.unique = (d.flags & 0x01) != 0;
    index.ignoreNulls = (d.flags & 0x02) != 0;
    index.required = (d.flags & 0x08) != 0;
    indexes.push_back(std::move(index));
  }
  return indexes;
}

Result<Table> ReadTable(GenuineFile& file, const std::string& name, std::uint32_t page,
                        const std::vector<std::uint8_t>& properties) {
  auto reader = TableReader::Open(file, page, name, properties);
  if (!reader.ok()) return reader.status();
  const TableDefinition& definition = reader.value()->definition();
  Table table;
  table.name = name;
  table.columns = reader.value()->columns();
  table.indexes = IndexesOf(definition, false);
  table.referencedKeys = IndexesOf(definition, true);
  table.rowCount = definition.rowCount;
  table.nextCounter = definition.nextCounter + 1;
  table.definitionPage = page;
  return table;
}

Result<std::vector<Relation>> ReadRelations(GenuineFile& file, const Catalog& catalog,
                                            const Schema& schema, std::vector<NotRead>& others) {
  const auto found = catalog.systemTables.find("MSysRelationships");
  if (found == catalog.systemTables.end()) return std::vector<Relation>{};
  auto rows = SystemTable::Read(file, found->second, found->first,
                                {"szRelationship", "icolumn", "szObject", "szReferencedObject",
                                 "szColumn", "szReferencedColumn", "grbit"});
  if (!rows.ok()) return rows.status();
  std::map<std::string, std::map<std::int64_t, const Row*>> parts;
  for (const Row& row : rows->rows()) {
    parts[rows->Text(row, "szRelationship")][rows->Integer(row, "icolumn")] = &row;
  }
  auto isTable = [&schema](const std::string& name) {
    for (const auto& table : schema.tables) {
      if (table.name == name) return true;
    }
    return false;
  };
  std::vector<Relation> relations;
  for (const auto& [name, columns] : parts) {
    Relation relation;
    relation.name = name;
    for (const auto& [position, row] : columns) {
      relation.table = rows->Text(*row, "szObject");
      relation.referencedTable = rows->Text(*row, "szReferencedObject");
      relation.columns.push_back(rows->Text(*row, "szColumn"));
      relation.referencedColumns.push_back(rows->Text(*row, "szReferencedColumn"));
      const auto grbit = rows->Integer(*row, "grbit");
      relation.enforced = (grbit & kRelationNotEnforced) == 0;
      relation.cascadeUpdate = (grbit & kRelationCascadeUpdates) != 0;
      relation.cascadeDelete = (grbit & kRelationCascadeDeletes) != 0;
      relation.cascadeNull = (grbit & kRelationCascadeNull) != 0;
    }
    if (isTable(relation.table) && isTable(relation.referencedTable)) {
      relations.push_back(std::move(relation));
    } else if (isTable(relation.table) || isTable(relation.referencedTable)) {
      others.push_back({name, "a relation from '" + relation.table + "' to '" +
                                  relation.referencedTable + "', which is no table of the file"});
    }
  }
  return relations;
}

}  // namespace

// A validation rule of a table or a field is a rule of the data that Access
// enforces and a writer does not carry: each is noted with the objects a
// writer cannot carry.
void NoteValidationRules(const std::string& table, const PropertyMap& properties,
                         std::vector<NotRead>& others) {
  for (const auto& [object, values] : properties) {
    const auto rule = values.find("ValidationRule");
    if (rule == values.end() || rule->second.bytes.empty()) continue;
    std::string owner = table;
    if (!object.empty() && object != table) owner += "." + object;
    others.push_back({std::move(owner), "a validation rule"});
  }
}

Result<std::vector<std::uint8_t>> TableProperties(GenuineFile& file, std::uint32_t page) {
  auto objects = SystemTable::Read(file, kCatalogPage, "MSysObjects", {"Id", "Type", "LvProp"});
  if (!objects.ok()) return objects.status();
  for (const Row& row : objects->rows()) {
    if (objects->Integer(row, "Type") == objectTable &&
        static_cast<std::uint32_t>(objects->Integer(row, "Id") & kPageOfId) == page) {
      return objects->Bytes(row, "LvProp");
    }
  }
  return std::vector<std::uint8_t>{};
}

Result<Schema> ReadSchema(GenuineFile& file) {
  auto objects =
      SystemTable::Read(file, kCatalogPage, "MSysObjects",
                        {"Id", "Name", "Type", "Flags", "LvProp", "Database", "ForeignName"});
  if (!objects.ok()) return objects.status();
  Catalog catalog = ReadCatalog(objects.value());
  Schema schema;
  schema.version = file.header().version;
  schema.codePage = file.header().codePage;
  schema.hasPassword = file.header().hasPassword;
  for (const auto& [name, page] : catalog.userTables) {
    auto table = ReadTable(file, name, page, catalog.properties[name]);
    if (!table.ok()) return table.status();
    schema.tables.push_back(std::move(table.value()));
    NoteValidationRules(name, ReadPropertyBlob(catalog.properties[name], file.text()),
                        catalog.otherObjects);
  }
  schema.otherObjects = std::move(catalog.otherObjects);
  auto relations = ReadRelations(file, catalog, schema, schema.otherObjects);
  if (!relations.ok()) return relations.status();
  schema.relations = std::move(relations.value());
  const auto queries = catalog.systemTables.find("MSysQueries");
  if (!catalog.queries.empty() && queries != catalog.systemTables.end()) {
    auto rows = SystemTable::Read(
        file, queries->second, queries->first,
        {"ObjectId", "Attribute", "Expression", "Flag", "LvExtra", "Name1", "Name2"});
    if (!rows.ok()) return rows.status();
    BuildQueries(rows.value(), catalog.queries, schema);
  }
  return schema;
}

}  // namespace engine::genuine
