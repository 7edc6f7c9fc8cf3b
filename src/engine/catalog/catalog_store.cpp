#include "engine/catalog/catalog_store.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/sqlite/quote_identifier.h"
#include "engine/values/clock.h"

namespace engine::catalog {

namespace {

using sqlite::CatalogWriteScope;
using sqlite::Connection;

// The catalog's own SQL for the catalog tables of `schema`: each "MSys...
// table name qualified by the schema ("main" leaves the text as it is).
std::string InSchema(std::string_view sql, std::string_view schema) {
  std::string text(sql);
  if (schema == "main") return text;
  const std::string prefix = sqlite::QuoteIdentifier(schema) + ".";
  for (std::size_t at = text.find("\"MSys"); at != std::string::npos;
       at = text.find("\"MSys", at + prefix.size() + 1)) {
    text.insert(at, prefix);
  }
  return text;
}

// A statement of the catalog's own code, from the connection's cache: the
// same few statements write every table, field and index of a catalog.
Result<sqlite::PreparedStatement> CatalogStatement(Connection& connection, std::string_view sql,
                                                   std::string_view schema = "main") {
  return connection.Prepare(InSchema(sql, schema), "reading the catalog");
}

// ---- The catalog tables --------------------------------------------------

constexpr const char* kCatalogSchema = R"sql(
CREATE TABLE "MSysObjects" (
  "Id" INTEGER PRIMARY KEY, "ParentId" INTEGER NOT NULL, "Name" TEXT NOT NULL,
  "Type" INTEGER NOT NULL, "Flags" INTEGER NOT NULL,
  "DateCreate" REAL NOT NULL, "DateUpdate" REAL NOT NULL) STRICT;
CREATE TABLE "MSysRelationships" (
  "ccolumn" INTEGER NOT NULL, "grbit" INTEGER NOT NULL, "icolumn" INTEGER NOT NULL,
  "szColumn" TEXT NOT NULL, "szObject" TEXT NOT NULL, "szReferencedColumn" TEXT NOT NULL,
  "szReferencedObject" TEXT NOT NULL, "szRelationship" TEXT NOT NULL) STRICT;
CREATE TABLE "MSysTables" ("TableId" INTEGER PRIMARY KEY, "SqliteName" TEXT NOT NULL) STRICT;
CREATE TABLE "MSysColumns" (
  "TableId" INTEGER NOT NULL, "Position" INTEGER NOT NULL, "Name" TEXT NOT NULL,
  "SqliteName" TEXT NOT NULL, "Type" TEXT NOT NULL, "Size" INTEGER NOT NULL,
  "NotNull" INTEGER NOT NULL, "Counter" INTEGER NOT NULL,
  "Precision" INTEGER NOT NULL DEFAULT 0, "Scale" INTEGER NOT NULL DEFAULT 0,
  "DefaultValue" TEXT,
  PRIMARY KEY ("TableId", "Position")) STRICT;
CREATE TABLE "MSysIndexes" (
  "SqliteName" TEXT PRIMARY KEY, "TableId" INTEGER NOT NULL, "Name" TEXT NOT NULL,
  "IsPrimary" INTEGER NOT NULL, "IsUnique" INTEGER NOT NULL, "DisallowNull" INTEGER NOT NULL,
  "IgnoreNulls" INTEGER NOT NULL, "IsForeign" INTEGER NOT NULL) STRICT;
CREATE TABLE "MSysIndexColumns" (
  "IndexName" TEXT NOT NULL, "Position" INTEGER NOT NULL, "ColumnName" TEXT NOT NULL,
  "Descending" INTEGER NOT NULL, PRIMARY KEY ("IndexName", "Position")) STRICT;
CREATE TABLE "MSysQueryTexts" ("ObjectId" INTEGER PRIMARY KEY, "Sql" TEXT NOT NULL) STRICT;
CREATE TABLE "MSysCounters" ("TableId" INTEGER PRIMARY KEY, "NextValue" INTEGER NOT NULL,
  "Increment" INTEGER NOT NULL DEFAULT 1) STRICT;
CREATE TABLE "MSysProperties" ("Name" TEXT PRIMARY KEY, "Value" TEXT NOT NULL) STRICT;
)sql";

// The catalog table that version 3 added, made with a new file and by the
// upgrade of a file of an older version.
constexpr const char* kCheckConstraintsSchema = R"sql(
CREATE TABLE "MSysCheckConstraints" (
  "TableId" INTEGER NOT NULL, "Name" TEXT NOT NULL, "Sql" TEXT NOT NULL,
  PRIMARY KEY ("TableId", "Name")) STRICT;
)sql";

struct SystemColumn {
  const char* name;
  JetType type;
};

struct SystemTable {
  const char* name;
  std::vector<SystemColumn> columns;
};

// The catalog tables as the queries see them.
const std::vector<SystemTable>& SystemTables() {
  using enum JetType;
  static const std::vector<SystemTable> tables = {
      {"MSysObjects",
       {{"Id", jetLong},
        {"ParentId", jetLong},
        {"Name", jetText},
        {"Type", jetShort},
        {"Flags", jetLong},
        {"DateCreate", jetDateTime},
        {"DateUpdate", jetDateTime}}},
      {"MSysRelationships",
       {{"ccolumn", jetLong},
        {"grbit", jetLong},
        {"icolumn", jetLong},
        {"szColumn", jetText},
        {"szObject", jetText},
        {"szReferencedColumn", jetText},
        {"szReferencedObject", jetText},
        {"szRelationship", jetText}}},
      {"MSysTables", {{"TableId", jetLong}, {"SqliteName", jetText}}},
      {"MSysColumns",
       {{"TableId", jetLong},
        {"Position", jetLong},
        {"Name", jetText},
        {"SqliteName", jetText},
        {"Type", jetText},
        {"Size", jetLong},
        {"NotNull", jetBit},
        {"Counter", jetBit},
        {"Precision", jetLong},
        {"Scale", jetLong},
        {"DefaultValue", jetMemo}}},
      {"MSysIndexes",
       {{"SqliteName", jetText},
        {"TableId", jetLong},
        {"Name", jetText},
        {"IsPrimary", jetBit},
        {"IsUnique", jetBit},
        {"DisallowNull", jetBit},
        {"IgnoreNulls", jetBit},
        {"IsForeign", jetBit}}},
      {"MSysIndexColumns",
       {{"IndexName", jetText},
        {"Position", jetLong},
        {"ColumnName", jetText},
        {"Descending", jetBit}}},
      {"MSysQueryTexts", {{"ObjectId", jetLong}, {"Sql", jetMemo}}},
      {"MSysCounters", {{"TableId", jetLong}, {"NextValue", jetLong}, {"Increment", jetLong}}},
      {"MSysProperties", {{"Name", jetText}, {"Value", jetMemo}}},
      {"MSysCheckConstraints", {{"TableId", jetLong}, {"Name", jetText}, {"Sql", jetMemo}}},
  };
  return tables;
}

Table SystemTableModel(const SystemTable& system) {
  Table table;
  table.name = system.name;
  table.sqliteName = system.name;
  table.system = true;
  for (const SystemColumn& column : system.columns) {
    Column model;
    model.name = column.name;
    model.sqliteName = column.name;
    model.type = column.type;
    model.size = column.type == JetType::jetText ? 255 : 0;
    table.columns.push_back(std::move(model));
  }
  return table;
}

// ---- Locale ----------------------------------------------------------------

// The value of `key` in a locale string ";LANGID=0x0409;CP=1252;COUNTRY=0".
std::string LocalePart(std::string_view locale, std::string_view key) {
  std::size_t start = 0;
  while (start <= locale.size()) {
    std::size_t end = locale.find(';', start);
    if (end == std::string_view::npos) end = locale.size();
    std::string_view part = locale.substr(start, end - start);
    std::size_t equals = part.find('=');
    if (equals != std::string_view::npos) {
      std::string_view name = part.substr(0, equals);
      if (name.size() == key.size() && FoldName(name) == FoldName(key)) {
        return std::string(part.substr(equals + 1));
      }
    }
    start = end + 1;
  }
  return {};
}

// ---- Writers ----------------------------------------------------------------

Result<std::int64_t> InsertObject(Connection& connection, std::string_view name, int type,
                                  std::int64_t flags, std::string_view schema = "main") {
  auto insert =
      CatalogStatement(connection,
                       "INSERT INTO \"MSysObjects\" (\"ParentId\", \"Name\", \"Type\", \"Flags\", "
                       "\"DateCreate\", \"DateUpdate\") VALUES (0, ?1, ?2, ?3, ?4, ?4)",
                       schema);
  if (!insert.ok()) return insert.status();
  const double now = LocalNowSerial();
  insert->Bind(1, name).Bind(2, type).Bind(3, flags).Bind(4, now);
  ENGINE_RETURN_IF_ERROR(insert->Run());
  return static_cast<std::int64_t>(sqlite3_last_insert_rowid(connection.handle()));
}

Status InsertColumns(Connection& connection, const Table& table, std::string_view schema) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    auto insert =
        CatalogStatement(connection,
                         "INSERT INTO \"MSysColumns\" (\"TableId\", \"Position\", \"Name\", "
                         "\"SqliteName\", \"Type\", \"Size\", \"NotNull\", \"Counter\", "
                         "\"Precision\", \"Scale\", \"DefaultValue\") "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                         schema);
    if (!insert.ok()) return insert.status();
    insert->Bind(1, table.id)
        .Bind(2, static_cast<std::int64_t>(i))
        .Bind(3, column.name)
        .Bind(4, column.sqliteName)
        .Bind(5, JetTypeName(column.type))
        .Bind(6, column.size)
        .Bind(7, column.notNull ? 1 : 0)
        .Bind(8, column.counter ? 1 : 0)
        .Bind(9, column.precision)
        .Bind(10, column.scale);
    if (!column.defaultValue.empty()) insert->Bind(11, column.defaultValue);
    ENGINE_RETURN_IF_ERROR(insert->Run());
  }
  return Status::Ok();
}

Status InsertChecks(Connection& connection, const Table& table, std::string_view schema) {
  for (const CheckConstraint& check : table.checks) {
    auto insert = CatalogStatement(connection,
                                   "INSERT INTO \"MSysCheckConstraints\" (\"TableId\", \"Name\", "
                                   "\"Sql\") VALUES (?1, ?2, ?3)",
                                   schema);
    if (!insert.ok()) return insert.status();
    insert->Bind(1, table.id).Bind(2, check.name).Bind(3, check.sql);
    ENGINE_RETURN_IF_ERROR(insert->Run());
  }
  return Status::Ok();
}

Status InsertCounter(Connection& connection, const Table& table, std::string_view schema) {
  if (table.CounterColumn() == nullptr) return Status::Ok();
  auto counter = CatalogStatement(connection,
                                  "INSERT INTO \"MSysCounters\" (\"TableId\", \"NextValue\", "
                                  "\"Increment\") VALUES (?1, ?2, ?3)",
                                  schema);
  if (!counter.ok()) return counter.status();
  counter->Bind(1, table.id).Bind(2, table.nextCounter).Bind(3, table.counterIncrement);
  return counter->Run();
}

Status InsertIndexRows(Connection& connection, const Table& table, const Index& index,
                       std::string_view schema = "main") {
  auto insert =
      CatalogStatement(connection,
                       "INSERT INTO \"MSysIndexes\" (\"SqliteName\", \"TableId\", \"Name\", "
                       "\"IsPrimary\", \"IsUnique\", \"DisallowNull\", \"IgnoreNulls\", "
                       "\"IsForeign\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       schema);
  if (!insert.ok()) return insert.status();
  insert->Bind(1, index.sqliteName)
      .Bind(2, table.id)
      .Bind(3, index.name)
      .Bind(4, index.primary ? 1 : 0)
      .Bind(5, index.unique ? 1 : 0)
      .Bind(6, index.disallowNull ? 1 : 0)
      .Bind(7, index.ignoreNulls ? 1 : 0)
      .Bind(8, index.foreign ? 1 : 0);
  ENGINE_RETURN_IF_ERROR(insert->Run());
  for (std::size_t i = 0; i < index.columns.size(); ++i) {
    auto column = CatalogStatement(connection,
                                   "INSERT INTO \"MSysIndexColumns\" (\"IndexName\", \"Position\", "
                                   "\"ColumnName\", \"Descending\") VALUES (?1, ?2, ?3, ?4)",
                                   schema);
    if (!column.ok()) return column.status();
    column->Bind(1, index.sqliteName)
        .Bind(2, static_cast<std::int64_t>(i))
        .Bind(3, index.columns[i].name)
        .Bind(4, index.columns[i].descending ? 1 : 0);
    ENGINE_RETURN_IF_ERROR(column->Run());
  }
  return Status::Ok();
}

Status Delete(Connection& connection, const char* sql, std::int64_t key) {
  auto statement = CatalogStatement(connection, sql);
  if (!statement.ok()) return statement.status();
  statement->Bind(1, key);
  return statement->Run();
}

Status Delete(Connection& connection, const char* sql, std::string_view key) {
  auto statement = CatalogStatement(connection, sql);
  if (!statement.ok()) return statement.status();
  statement->Bind(1, key);
  return statement->Run();
}

// ---- Readers ----------------------------------------------------------------

Status ReadProperties(Connection& connection, Catalog& catalog, std::string_view schema) {
  auto select = CatalogStatement(
      connection, "SELECT \"Value\" FROM \"MSysProperties\" WHERE \"Name\" = 'Locale'", schema);
  if (!select.ok()) return select.status();
  while (select->Step()) catalog.locale = select->Text(0);
  return select->stepStatus();
}

Status ReadColumns(Connection& connection, std::map<std::int64_t, Table>& tables,
                   std::string_view schema, std::int64_t version) {
  // Version 1 kept no DECIMAL precision and scale, and its CURRENCY fields
  // as REAL amounts (the upgrade to version 2 adds the fields and raises the
  // version in one transaction); only version 3 on keeps defaults.
  const char* defaults = version >= 3 ? "\"DefaultValue\"" : "NULL";
  const bool decimalParts = version >= 2;
  auto select = CatalogStatement(
      connection,
      std::string("SELECT \"TableId\", \"Name\", \"SqliteName\", \"Type\", \"Size\", "
                  "\"NotNull\", \"Counter\", ") +
          (decimalParts ? "\"Precision\", \"Scale\", " : "0, 0, ") + defaults +
          " FROM \"MSysColumns\" ORDER BY \"TableId\", \"Position\"",
      schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    auto table = tables.find(select->Integer(0));
    if (table == tables.end()) continue;
    Column column;
    column.name = select->Text(1);
    column.sqliteName = select->Text(2);
    std::optional<JetType> type = FieldTypeNamed(select->Text(3));
    if (!type) {
      return Status::File("The catalog holds an unknown type '" + select->Text(3) +
                          "' for field '" + column.name + "' of table '" + table->second.name +
                          "'; the file is damaged.");
    }
    column.type = *type;
    column.size = static_cast<int>(select->Integer(4));
    column.notNull = select->Integer(5) != 0;
    column.required = column.notNull;
    column.counter = select->Integer(6) != 0;
    column.precision = static_cast<int>(select->Integer(7));
    column.scale = static_cast<int>(select->Integer(8));
    if (!decimalParts && column.type == JetType::jetCurrency) {
      table->second.currencyAsAmounts = true;
    }
    if (!select->IsNull(9)) column.defaultValue = select->Text(9);
    table->second.columns.push_back(std::move(column));
  }
  return select->stepStatus();
}

// A primary key with no SQLite index of its own is kept by its table's
// rowid, which only a key of one ascending LONG field can be (the rule of
// exec::FitsRowid): a table of a genuine file's working copy has no SQLite
// index until a statement needs one, and its other keys are no rowid.
bool KeptByRowid(const Table& table, const Index& index,
                 const std::set<std::string>& sqliteIndexes) {
  if (!index.primary || index.columns.size() != 1 || index.columns[0].descending) return false;
  const Column* column = table.FindColumn(index.columns[0].name);
  return column != nullptr && column->type == JetType::jetLong &&
         sqliteIndexes.count(index.sqliteName) == 0;
}

Status ReadIndexes(Connection& connection, std::map<std::int64_t, Table>& tables,
                   std::string_view schema) {
  std::set<std::string> sqliteIndexes;
  {
    auto select =
        CatalogStatement(connection, "SELECT name FROM " + sqlite::QuoteIdentifier(schema) +
                                         ".sqlite_schema WHERE type = 'index'");
    if (!select.ok()) return select.status();
    while (select->Step()) sqliteIndexes.insert(select->Text(0));
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  std::map<std::string, std::vector<IndexColumn>> columns;
  {
    auto select = CatalogStatement(connection,
                                   "SELECT \"IndexName\", \"ColumnName\", \"Descending\" "
                                   "FROM \"MSysIndexColumns\" ORDER BY \"IndexName\", \"Position\"",
                                   schema);
    if (!select.ok()) return select.status();
    while (select->Step()) {
      columns[select->Text(0)].push_back(IndexColumn{select->Text(1), select->Integer(2) != 0});
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  auto select =
      CatalogStatement(connection,
                       "SELECT \"SqliteName\", \"TableId\", \"Name\", \"IsPrimary\", \"IsUnique\", "
                       "\"DisallowNull\", \"IgnoreNulls\", \"IsForeign\" FROM \"MSysIndexes\" "
                       "ORDER BY \"TableId\", rowid",
                       schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    auto table = tables.find(select->Integer(1));
    if (table == tables.end()) continue;
    Index index;
    index.sqliteName = select->Text(0);
    index.name = select->Text(2);
    index.primary = select->Integer(3) != 0;
    index.unique = select->Integer(4) != 0;
    index.disallowNull = select->Integer(5) != 0;
    index.ignoreNulls = select->Integer(6) != 0;
    index.foreign = select->Integer(7) != 0;
    index.columns = std::move(columns[index.sqliteName]);
    index.rowidKey = KeptByRowid(table->second, index, sqliteIndexes);
    table->second.indexes.push_back(std::move(index));
  }
  return select->stepStatus();
}

Status ReadCounters(Connection& connection, std::map<std::int64_t, Table>& tables,
                    std::string_view schema, std::int64_t version) {
  // Version 1 numbered in steps of 1.
  const char* increment = version >= 3 ? "\"Increment\"" : "1";
  auto select = CatalogStatement(
      connection,
      std::string("SELECT \"TableId\", \"NextValue\", ") + increment + " FROM \"MSysCounters\"",
      schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    auto table = tables.find(select->Integer(0));
    if (table == tables.end()) continue;
    table->second.nextCounter = select->Integer(1);
    table->second.counterIncrement = select->Integer(2);
  }
  return select->stepStatus();
}

Status ReadChecks(Connection& connection, std::map<std::int64_t, Table>& tables,
                  std::string_view schema) {
  auto select = CatalogStatement(connection,
                                 "SELECT \"TableId\", \"Name\", \"Sql\" FROM "
                                 "\"MSysCheckConstraints\" ORDER BY \"TableId\", rowid",
                                 schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    auto table = tables.find(select->Integer(0));
    if (table == tables.end()) continue;
    table->second.checks.push_back(CheckConstraint{select->Text(1), select->Text(2)});
  }
  return select->stepStatus();
}

// The catalog version of the catalog tables of `schema` (catalog_store.h).
Result<std::int64_t> CatalogVersion(Connection& connection, std::string_view schema) {
  return connection.QueryInteger("PRAGMA " + sqlite::QuoteIdentifier(schema) + ".user_version");
}

Status ReadRelations(Connection& connection, Catalog& catalog, std::string_view schema) {
  auto select = CatalogStatement(
      connection,
      "SELECT o.\"Name\", r.\"szObject\", r.\"szColumn\", r.\"szReferencedObject\", "
      "r.\"szReferencedColumn\", r.\"grbit\" FROM \"MSysObjects\" o JOIN \"MSysRelationships\" r "
      "ON r.\"szRelationship\" = o.\"Name\" WHERE o.\"Type\" = 8 "
      "ORDER BY o.\"Id\", r.\"icolumn\"",
      schema);
  if (!select.ok()) return select.status();
  std::map<std::string, Relation> relations;
  while (select->Step()) {
    Relation& relation = relations[select->Text(0)];
    relation.name = select->Text(0);
    relation.table = select->Text(1);
    relation.columns.push_back(select->Text(2));
    relation.referencedTable = select->Text(3);
    relation.referencedColumns.push_back(select->Text(4));
    SetRelationFlags(relation, select->Integer(5));
  }
  ENGINE_RETURN_IF_ERROR(select->stepStatus());
  for (auto& [name, relation] : relations) catalog.PutRelation(std::move(relation));
  return Status::Ok();
}

Status ReadQueries(Connection& connection, Catalog& catalog, std::string_view schema) {
  auto select = CatalogStatement(
      connection,
      "SELECT o.\"Id\", o.\"Name\", q.\"Sql\" FROM \"MSysObjects\" o "
      "JOIN \"MSysQueryTexts\" q ON q.\"ObjectId\" = o.\"Id\" WHERE o.\"Type\" = 5",
      schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    StoredQuery query;
    query.id = select->Integer(0);
    query.name = select->Text(1);
    query.sql = select->Text(2);
    catalog.PutQuery(std::move(query));
  }
  return select->stepStatus();
}

}  // namespace

std::int64_t RelationFlags(const Relation& relation) {
  return (relation.enforced ? 0 : kRelationNotEnforced) |
         (relation.cascadeUpdate ? kRelationCascadeUpdate : 0) |
         (relation.cascadeDelete ? kRelationCascadeDelete : 0) |
         (relation.cascadeNull ? kRelationCascadeNull : 0);
}

void SetRelationFlags(Relation& relation, std::int64_t grbit) {
  relation.enforced = (grbit & kRelationNotEnforced) == 0;
  relation.cascadeUpdate = (grbit & kRelationCascadeUpdate) != 0;
  relation.cascadeDelete = (grbit & kRelationCascadeDelete) != 0;
  relation.cascadeNull = (grbit & kRelationCascadeNull) != 0;
}

namespace {

// The rows of a table's design, as the file holds them: fields, indexes,
// CHECK constraints, counter.
Status DeleteDesign(Connection& connection, const Table& table) {
  ENGINE_RETURN_IF_ERROR(Delete(connection,
                                "DELETE FROM \"MSysIndexColumns\" WHERE \"IndexName\" IN (SELECT "
                                "\"SqliteName\" FROM \"MSysIndexes\" WHERE \"TableId\" = ?1)",
                                table.id));
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysIndexes\" WHERE \"TableId\" = ?1", table.id));
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysColumns\" WHERE \"TableId\" = ?1", table.id));
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysCounters\" WHERE \"TableId\" = ?1", table.id));
  return Delete(connection, "DELETE FROM \"MSysCheckConstraints\" WHERE \"TableId\" = ?1",
                table.id);
}

}  // namespace

Status CreateCheckConstraintsTable(Connection& connection) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(connection.Exec(kCheckConstraintsSchema, "upgrading the catalog"));
  auto id = InsertObject(connection, "MSysCheckConstraints", kTableObject, kSystemTableFlags);
  return id.ok() ? Status::Ok() : id.status();
}

Status CreateCatalog(Connection& connection, std::string_view locale, std::string_view schema) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(connection.Exec(InSchema(kCatalogSchema, schema), "creating the catalog"));
  ENGINE_RETURN_IF_ERROR(
      connection.Exec(InSchema(kCheckConstraintsSchema, schema), "creating the catalog"));
  // The catalog tables just made are of this version, whatever holds them.
  ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA " + sqlite::QuoteIdentifier(schema) +
                                             ".user_version = " + std::to_string(kCatalogVersion),
                                         "marking the catalog version"));
  for (const SystemTable& system : SystemTables()) {
    auto id = InsertObject(connection, system.name, kTableObject, kSystemTableFlags, schema);
    if (!id.ok()) return id.status();
  }
  const std::pair<const char*, std::string> properties[] = {
      {"Locale", std::string(locale)},
      {"LangId", LocalePart(locale, "LANGID")},
      {"CodePage", LocalePart(locale, "CP")},
      {"Country", LocalePart(locale, "COUNTRY")},
  };
  for (const auto& [name, value] : properties) {
    auto insert = CatalogStatement(
        connection, "INSERT INTO \"MSysProperties\" (\"Name\", \"Value\") VALUES (?1, ?2)", schema);
    if (!insert.ok()) return insert.status();
    insert->Bind(1, name).Bind(2, value);
    ENGINE_RETURN_IF_ERROR(insert->Run());
  }
  return Status::Ok();
}

Status ReadCatalog(Connection& connection, Catalog& catalog, std::string_view schema) {
  catalog.Clear();
  auto version = CatalogVersion(connection, schema);
  if (!version.ok()) return version.status();
  catalog.fileVersion = *version;
  ENGINE_RETURN_IF_ERROR(ReadProperties(connection, catalog, schema));
  std::map<std::int64_t, Table> tables;
  {
    auto select = CatalogStatement(connection,
                                   "SELECT \"Id\", \"Name\", \"Flags\" FROM \"MSysObjects\" "
                                   "WHERE \"Type\" = 1 ORDER BY \"Id\"",
                                   schema);
    if (!select.ok()) return select.status();
    while (select->Step()) {
      if (select->Integer(2) != 0) continue;  // the catalog tables, described below
      Table table;
      table.id = select->Integer(0);
      table.name = select->Text(1);
      tables.emplace(table.id, std::move(table));
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  ENGINE_RETURN_IF_ERROR(ReadColumns(connection, tables, schema, *version));
  ENGINE_RETURN_IF_ERROR(ReadIndexes(connection, tables, schema));
  ENGINE_RETURN_IF_ERROR(ReadCounters(connection, tables, schema, *version));
  if (*version >= 3) ENGINE_RETURN_IF_ERROR(ReadChecks(connection, tables, schema));
  {
    auto select = CatalogStatement(
        connection, "SELECT \"TableId\", \"SqliteName\" FROM \"MSysTables\"", schema);
    if (!select.ok()) return select.status();
    while (select->Step()) {
      auto table = tables.find(select->Integer(0));
      if (table != tables.end()) table->second.sqliteName = select->Text(1);
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  for (auto& [id, table] : tables) {
    if (table.sqliteName.empty() || table.columns.empty()) {
      return Status::File("The catalog describes table '" + table.name +
                          "' only in part; the file is damaged.");
    }
    DeriveRequired(table);
    catalog.PutTable(std::move(table));
  }
  for (const SystemTable& system : SystemTables()) catalog.PutTable(SystemTableModel(system));
  ENGINE_RETURN_IF_ERROR(ReadRelations(connection, catalog, schema));
  return ReadQueries(connection, catalog, schema);
}

Status InsertTable(Connection& connection, Table& table, std::string_view schema) {
  CatalogWriteScope scope(connection);
  auto id = InsertObject(connection, table.name, kTableObject, 0, schema);
  if (!id.ok()) return id.status();
  table.id = *id;
  auto name = CatalogStatement(
      connection, "INSERT INTO \"MSysTables\" (\"TableId\", \"SqliteName\") VALUES (?1, ?2)",
      schema);
  if (!name.ok()) return name.status();
  name->Bind(1, table.id).Bind(2, table.sqliteName);
  ENGINE_RETURN_IF_ERROR(name->Run());
  ENGINE_RETURN_IF_ERROR(InsertColumns(connection, table, schema));
  for (const Index& index : table.indexes) {
    ENGINE_RETURN_IF_ERROR(InsertIndexRows(connection, table, index, schema));
  }
  ENGINE_RETURN_IF_ERROR(InsertChecks(connection, table, schema));
  return InsertCounter(connection, table, schema);
}

Status ReplaceTableDesign(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(DeleteDesign(connection, table));
  ENGINE_RETURN_IF_ERROR(InsertColumns(connection, table, "main"));
  for (const Index& index : table.indexes) {
    ENGINE_RETURN_IF_ERROR(InsertIndexRows(connection, table, index));
  }
  ENGINE_RETURN_IF_ERROR(InsertChecks(connection, table, "main"));
  ENGINE_RETURN_IF_ERROR(InsertCounter(connection, table, "main"));
  return TouchObject(connection, table.id);
}

Status DeleteTable(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(DeleteDesign(connection, table));
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysTables\" WHERE \"TableId\" = ?1", table.id));
  return Delete(connection, "DELETE FROM \"MSysObjects\" WHERE \"Id\" = ?1", table.id);
}

Status InsertIndex(Connection& connection, const Table& table, const Index& index) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(InsertIndexRows(connection, table, index));
  return TouchObject(connection, table.id);
}

Status DeleteIndex(Connection& connection, const Index& index) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(Delete(
      connection, "DELETE FROM \"MSysIndexColumns\" WHERE \"IndexName\" = ?1", index.sqliteName));
  return Delete(connection, "DELETE FROM \"MSysIndexes\" WHERE \"SqliteName\" = ?1",
                index.sqliteName);
}

Status InsertRelation(Connection& connection, const Relation& relation, std::string_view schema) {
  CatalogWriteScope scope(connection);
  auto id = InsertObject(connection, relation.name, kRelationObject, 0, schema);
  if (!id.ok()) return id.status();
  const auto count = static_cast<std::int64_t>(relation.columns.size());
  for (std::size_t i = 0; i < relation.columns.size(); ++i) {
    auto insert =
        CatalogStatement(connection,
                         "INSERT INTO \"MSysRelationships\" (\"ccolumn\", \"grbit\", \"icolumn\", "
                         "\"szColumn\", \"szObject\", \"szReferencedColumn\", "
                         "\"szReferencedObject\", \"szRelationship\") "
                         "VALUES (?1, ?8, ?2, ?3, ?4, ?5, ?6, ?7)",
                         schema);
    if (!insert.ok()) return insert.status();
    insert->Bind(1, count)
        .Bind(2, static_cast<std::int64_t>(i))
        .Bind(3, relation.columns[i])
        .Bind(4, relation.table)
        .Bind(5, relation.referencedColumns[i])
        .Bind(6, relation.referencedTable)
        .Bind(7, relation.name)
        .Bind(8, RelationFlags(relation));
    ENGINE_RETURN_IF_ERROR(insert->Run());
  }
  return Status::Ok();
}

Status DeleteRelation(Connection& connection, const Relation& relation) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(Delete(connection,
                                "DELETE FROM \"MSysRelationships\" WHERE \"szRelationship\" = ?1",
                                relation.name));
  return Delete(connection, "DELETE FROM \"MSysObjects\" WHERE \"Type\" = 8 AND \"Name\" = ?1",
                relation.name);
}

Status InsertQuery(Connection& connection, StoredQuery& query, std::string_view schema) {
  CatalogWriteScope scope(connection);
  auto id = InsertObject(connection, query.name, kQueryObject, 0, schema);
  if (!id.ok()) return id.status();
  query.id = *id;
  auto insert = CatalogStatement(
      connection, "INSERT INTO \"MSysQueryTexts\" (\"ObjectId\", \"Sql\") VALUES (?1, ?2)", schema);
  if (!insert.ok()) return insert.status();
  insert->Bind(1, query.id).Bind(2, query.sql);
  return insert->Run();
}

Status DeleteQuery(Connection& connection, const StoredQuery& query) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysQueryTexts\" WHERE \"ObjectId\" = ?1", query.id));
  return Delete(connection, "DELETE FROM \"MSysObjects\" WHERE \"Id\" = ?1", query.id);
}

Status SaveCounter(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  auto update = connection.Prepare(
      "UPDATE \"MSysCounters\" SET \"NextValue\" = ?1 WHERE \"TableId\" = ?2", "saving a counter");
  if (!update.ok()) return update.status();
  update->Bind(1, table.nextCounter).Bind(2, table.id);
  return update->Run();
}

Status TouchObject(Connection& connection, std::int64_t id) {
  CatalogWriteScope scope(connection);
  auto update = CatalogStatement(
      connection, "UPDATE \"MSysObjects\" SET \"DateUpdate\" = ?1 WHERE \"Id\" = ?2");
  if (!update.ok()) return update.status();
  update->Bind(1, LocalNowSerial()).Bind(2, id);
  return update->Run();
}

}  // namespace engine::catalog
