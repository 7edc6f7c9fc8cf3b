/*
 * Moves the catalog between memory and the MSys tables of a SQLite schema. ReadCatalog takes the
 * version from user_version and picks one of two readers: up to version 3 a table is pieced
 * together from rows of several catalog tables, from version 4 on its design is a JSON text in its
 * MSysObjects row. Both fill a map of tables by id, which is checked and completed before it goes
 * into the Catalog, followed by relations and queries. The writers change only the database, each
 * under a CatalogWriteScope, so the caller has to keep the Catalog itself in step. InsertTable and
 * InsertQuery hand the new row's id back in their argument, and later updates and deletes find the
 * row by it.
 */
#include "engine/catalog/catalog_store.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/catalog/design_json.h"
#include "engine/catalog/design_views.h"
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
  // The insertion moves the found quote to at + prefix.size(), so the search resumes one past it;
  // resuming at `at` would find the same name for ever. With a prefix of 7 characters inserted at
  // 5, the quote lands at 12 and the search goes on from 13. This also steps over a schema name
  // that itself begins with MSys.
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

// The catalog tables that hold rows; the others are views over the designs
// in MSysObjects (design_json.h).
constexpr const char* kCatalogSchema = R"sql(
CREATE TABLE "MSysObjects" (
  "Id" INTEGER PRIMARY KEY, "ParentId" INTEGER NOT NULL, "Name" TEXT NOT NULL,
  "Type" INTEGER NOT NULL, "Flags" INTEGER NOT NULL,
  "DateCreate" REAL NOT NULL, "DateUpdate" REAL NOT NULL,
  "SqliteName" TEXT, "NextValue" INTEGER, "Increment" INTEGER, "Design" TEXT) STRICT;
CREATE TABLE "MSysRelationships" (
  "ccolumn" INTEGER NOT NULL, "grbit" INTEGER NOT NULL, "icolumn" INTEGER NOT NULL,
  "szColumn" TEXT NOT NULL, "szObject" TEXT NOT NULL, "szReferencedColumn" TEXT NOT NULL,
  "szReferencedObject" TEXT NOT NULL, "szRelationship" TEXT NOT NULL) STRICT;
CREATE TABLE "MSysQueryTexts" ("ObjectId" INTEGER PRIMARY KEY, "Sql" TEXT NOT NULL) STRICT;
CREATE TABLE "MSysProperties" ("Name" TEXT PRIMARY KEY, "Value" TEXT NOT NULL) STRICT;
)sql";

// Version 4: the design of each table moves into its MSysObjects row, and
// the catalog tables that held it by rows give way to views of their names.
constexpr const char* kDesignsInObjects = R"sql(
ALTER TABLE "MSysObjects" ADD COLUMN "SqliteName" TEXT;
ALTER TABLE "MSysObjects" ADD COLUMN "NextValue" INTEGER;
ALTER TABLE "MSysObjects" ADD COLUMN "Increment" INTEGER;
ALTER TABLE "MSysObjects" ADD COLUMN "Design" TEXT;
DROP TABLE "MSysTables";
DROP TABLE "MSysColumns";
DROP TABLE "MSysIndexes";
DROP TABLE "MSysIndexColumns";
DROP TABLE "MSysCounters";
DROP TABLE "MSysCheckConstraints";
)sql";

// The catalog table that version 3 added, made by the upgrade of a file of
// an older version (version 4 keeps it as a view).
constexpr const char* kCheckConstraintsSchema = R"sql(
CREATE TABLE "MSysCheckConstraints" (
  "TableId" INTEGER NOT NULL, "Name" TEXT NOT NULL, "Sql" TEXT NOT NULL,
  PRIMARY KEY ("TableId", "Name")) STRICT;
)sql";

// One column of a catalog table. SystemTableModel compares `since` with the file's version, so a
// column added later must carry its version here, or queries on an older file would be offered a
// column it does not have.
struct SystemColumn {
  const char* name;
  JetType type;
  int since = 1;  // the catalog version that added it
};

// The name serves as both the Jet name and the SQLite name, so it has to match the table or view
// in the file exactly.
struct SystemTable {
  const char* name;
  std::vector<SystemColumn> columns;
};

// The catalog tables as the queries see them.
const std::vector<SystemTable>& SystemTables() {
  using enum JetType;
  // Built once, on first use. CreateCatalog writes one MSysObjects row for each entry in this
  // order, views included, and ReadCatalog adds a model of each to the catalog.
  static const std::vector<SystemTable> tables = {
      {"MSysObjects",
       {{"Id", jetLong},
        {"ParentId", jetLong},
        {"Name", jetText},
        {"Type", jetShort},
        {"Flags", jetLong},
        {"DateCreate", jetDateTime},
        {"DateUpdate", jetDateTime},
        {"SqliteName", jetText, 4},
        {"NextValue", jetLong, 4},
        {"Increment", jetLong, 4},
        {"Design", jetMemo, 4}}},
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
        {"Precision", jetLong, 2},
        {"Scale", jetLong, 2},
        {"DefaultValue", jetMemo, 3}}},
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
      {"MSysCounters", {{"TableId", jetLong}, {"NextValue", jetLong}, {"Increment", jetLong, 3}}},
      {"MSysProperties", {{"Name", jetText}, {"Value", jetMemo}}},
      {"MSysCheckConstraints", {{"TableId", jetLong}, {"Name", jetText}, {"Sql", jetMemo}}},
  };
  return tables;
}

// The catalog table as a file of catalog version `version` has it.
Table SystemTableModel(const SystemTable& system, std::int64_t version) {
  Table table;
  table.name = system.name;
  table.sqliteName = system.name;
  // MoveDesignsIntoObjects passes over tables with this mark. The id stays 0, since the model does
  // not come from an MSysObjects row, so it must not be used to update one.
  table.system = true;
  for (const SystemColumn& column : system.columns) {
    // For example, MSysColumns has 8 columns in a version 1 file, 10 in version 2 (Precision and
    // Scale) and 11 from version 3 on (DefaultValue).
    if (column.since > version) continue;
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
  // Takes the parts between semicolons in turn, and the first one with the key wins. For "CP" in
  // the string above, the empty part before the first semicolon has no equals sign and is passed
  // over, LANGID does not match, and "CP=1252" gives "1252". A key that is absent gives an empty
  // string.
  std::size_t start = 0;
  // A start equal to the size is still a legal, empty part, as after a closing semicolon. The last
  // part sets start to size + 1, which ends the loop.
  while (start <= locale.size()) {
    std::size_t end = locale.find(';', start);
    if (end == std::string_view::npos) end = locale.size();
    std::string_view part = locale.substr(start, end - start);
    std::size_t equals = part.find('=');
    if (equals != std::string_view::npos) {
      std::string_view name = part.substr(0, equals);
      if (name.size() == key.size() && FoldName(name) == FoldName(key)) {
        // Only the first equals sign divides the part, so a value may contain others.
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
  // Names only columns that MSysObjects has had since version 1, because
  // CreateCheckConstraintsTable calls this on files that do not yet have the design columns. ?4
  // stands twice, so a new object's creation and update times are equal.
  auto insert =
      CatalogStatement(connection,
                       "INSERT INTO \"MSysObjects\" (\"ParentId\", \"Name\", \"Type\", \"Flags\", "
                       "\"DateCreate\", \"DateUpdate\") VALUES (0, ?1, ?2, ?3, ?4, ?4)",
                       schema);
  if (!insert.ok()) return insert.status();
  const double now = LocalNowSerial();
  insert->Bind(1, name).Bind(2, type).Bind(3, flags).Bind(4, now);
  ENGINE_RETURN_IF_ERROR(insert->Run());
  // Id is an INTEGER PRIMARY KEY and so the rowid itself. SQLite keeps the last rowid per
  // connection, so it must be read before another insert runs.
  return static_cast<std::int64_t>(sqlite3_last_insert_rowid(connection.handle()));
}

// The counter of a table that has a COUNTER field; Null for one that has none.
void BindCounter(sqlite::PreparedStatement& statement, int next, int increment,
                 const Table& table) {
  // A parameter that is not bound is Null in SQLite, so a table without a COUNTER field stores
  // Null in both columns. ReadDesigns and SaveCounter take a Null NextValue as the sign of such a
  // table.
  if (table.CounterColumn() == nullptr) return;
  statement.Bind(next, table.nextCounter).Bind(increment, table.counterIncrement);
}

// Runs a DELETE whose ?1 is an object id. It takes no schema, so it acts on the main database, and
// a key that matches no row is no error.
Status Delete(Connection& connection, const char* sql, std::int64_t key) {
  auto statement = CatalogStatement(connection, sql);
  if (!statement.ok()) return statement.status();
  statement->Bind(1, key);
  return statement->Run();
}

// The same for a key that is a name. The text is compared byte for byte, so the name has to be
// given as it was stored, not case-folded.
Status Delete(Connection& connection, const char* sql, std::string_view key) {
  auto statement = CatalogStatement(connection, sql);
  if (!statement.ok()) return statement.status();
  statement->Bind(1, key);
  return statement->Run();
}

// ---- Readers ----------------------------------------------------------------

Status ReadProperties(Connection& connection, Catalog& catalog, std::string_view schema) {
  // Only the whole locale string is read back; LangId, CodePage and Country were cut out of it by
  // CreateCatalog. Without a Locale row, catalog.locale is left as it is.
  auto select = CatalogStatement(
      connection, "SELECT \"Value\" FROM \"MSysProperties\" WHERE \"Name\" = 'Locale'", schema);
  if (!select.ok()) return select.status();
  while (select->Step()) catalog.locale = select->Text(0);
  // Step gives false at the end of the rows and on an error alike, and stepStatus tells the two
  // apart. Without this check a read that broke off would pass for a complete one.
  return select->stepStatus();
}

// Adds the columns to tables already in the map, in order of Position, which becomes the table
// order. It must run before ReadIndexes, which looks up the type of key columns.
Status ReadColumns(Connection& connection, std::map<std::int64_t, Table>& tables,
                   std::string_view schema, std::int64_t version) {
  // Version 1 kept no DECIMAL precision and scale, and its CURRENCY fields
  // as REAL amounts (the upgrade to version 2 adds the fields and raises the
  // version in one transaction); only version 3 on keeps defaults.
  const char* defaults = version >= 3 ? "\"DefaultValue\"" : "NULL";
  const bool decimalParts = version >= 2;
  // A column that the version does not have is replaced by a constant, so the result has ten
  // columns in every version and the positions 0 to 9 read below hold for all of them.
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
    // The map holds user tables only, so rows of any other TableId are passed over without an
    // error.
    if (table == tables.end()) continue;
    Column column;
    column.name = select->Text(1);
    column.sqliteName = select->Text(2);
    std::optional<JetType> type = FieldTypeNamed(select->Text(3));
    // An unknown type name stops the whole read, as the field's values could not be interpreted
    // without its type.
    if (!type) {
      return Status::File("The catalog holds an unknown type '" + select->Text(3) +
                          "' for field '" + column.name + "' of table '" + table->second.name +
                          "'; the file is damaged.");
    }
    column.type = *type;
    column.size = static_cast<int>(select->Integer(4));
    column.notNull = select->Integer(5) != 0;
    // A first value only: ReadCatalog calls DeriveRequired once the indexes are known, and that
    // adds the fields of primary keys and DISALLOW NULL indexes.
    column.required = column.notNull;
    column.counter = select->Integer(6) != 0;
    column.precision = static_cast<int>(select->Integer(7));
    column.scale = static_cast<int>(select->Integer(8));
    if (!decimalParts && column.type == JetType::jetCurrency) {
      table->second.currencyAsAmounts = true;
    }
    // A Null leaves the text empty, which stands for a field without a DEFAULT.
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
  // Needs the table's columns and the index's own columns to be filled in already. A primary key
  // on one LONG field whose sqliteName is not among the SQLite indexes gives true; the same key
  // gives false if it is descending, has a second field or has a SQLite index.
  if (!index.primary || index.columns.size() != 1 || index.columns[0].descending) return false;
  const Column* column = table.FindColumn(index.columns[0].name);
  // An index may name a field that the table does not have; the null check makes that a plain
  // false.
  return column != nullptr && column->type == JetType::jetLong &&
         sqliteIndexes.count(index.sqliteName) == 0;
}

// The names of the SQLite indexes of `schema`.
Result<std::set<std::string>> SqliteIndexNames(Connection& connection, std::string_view schema) {
  // The schema name is quoted into the text because SQLite cannot bind an identifier as a
  // parameter. CatalogStatement gets no schema here, so InSchema leaves the text alone.
  auto select = CatalogStatement(connection, "SELECT name FROM " + sqlite::QuoteIdentifier(schema) +
                                                 ".sqlite_schema WHERE type = 'index'");
  if (!select.ok()) return select.status();
  std::set<std::string> names;
  while (select->Step()) names.insert(select->Text(0));
  ENGINE_RETURN_IF_ERROR(select->stepStatus());
  return names;
}

Status ReadIndexes(Connection& connection, std::map<std::int64_t, Table>& tables,
                   std::string_view schema) {
  auto sqliteIndexes = SqliteIndexNames(connection, schema);
  if (!sqliteIndexes.ok()) return sqliteIndexes.status();
  // Keyed by the SQLite name, which is unique in the file. The Jet name would not do, since two
  // tables may each have an index called PrimaryKey and their columns would run together.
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
    // The list can be moved out because just one index bears each SQLite name. An index without
    // column rows gets an empty list.
    index.columns = std::move(columns[index.sqliteName]);
    // Has to follow the line above, since KeptByRowid looks at index.columns and would give false
    // for an index that has none yet.
    index.rowidKey = KeptByRowid(table->second, index, *sqliteIndexes);
    table->second.indexes.push_back(std::move(index));
  }
  return select->stepStatus();
}

// A table without a row here keeps the defaults of Table, next number 1 and step 1. Version 2 has
// no Increment column either, so it gets the constant as well.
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
  // Ordering by rowid returns a table's checks in the order they were added. The table has a rowid
  // beside its two-column primary key, as it is not declared WITHOUT ROWID.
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
  // SQLite reports 0 for a database whose user_version was never set, and ReadCatalog then takes
  // the path for versions below 4.
  return connection.QueryInteger("PRAGMA " + sqlite::QuoteIdentifier(schema) + ".user_version");
}

// Reads one row per pair of fields and gathers them by relation name. The inner join leaves out a
// relation object that has no field rows. The 8 here and in DeleteRelation must agree with
// kRelationObject, which InsertRelation stores.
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
    // The first row of a name creates the entry, and later rows set the same name, tables and
    // flags again but add a field to each list. Ordering by icolumn keeps columns[i] paired with
    // referencedColumns[i]: a relation over two fields arrives as two rows and ends with two
    // entries in each list.
    Relation& relation = relations[select->Text(0)];
    relation.name = select->Text(0);
    relation.table = select->Text(1);
    relation.columns.push_back(select->Text(2));
    relation.referencedTable = select->Text(3);
    relation.referencedColumns.push_back(select->Text(4));
    SetRelationFlags(relation, select->Integer(5));
  }
  ENGINE_RETURN_IF_ERROR(select->stepStatus());
  // Stored only after every row was read without error, so the catalog never receives a relation
  // with some of its fields missing.
  for (auto& [name, relation] : relations) catalog.PutRelation(std::move(relation));
  return Status::Ok();
}

// The name comes from MSysObjects and the text from MSysQueryTexts, joined by id; an object
// without a text is left out. The 5 must agree with kQueryObject, which InsertQuery stores.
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

// The tables of a file of catalog version 1 to 3, whose designs are rows of
// the catalog tables.
Status ReadDesignRows(Connection& connection, std::map<std::int64_t, Table>& tables,
                      std::string_view schema, std::int64_t version) {
  {
    auto select = CatalogStatement(connection,
                                   "SELECT \"Id\", \"Name\", \"Flags\" FROM \"MSysObjects\" "
                                   "WHERE \"Type\" = 1 ORDER BY \"Id\"",
                                   schema);
    if (!select.ok()) return select.status();
    while (select->Step()) {
      // Flags of 0 mark a user table, so kSystemTableFlags must not be 0, or the catalog tables
      // would be read as user tables.
      if (select->Integer(2) != 0) continue;  // the catalog tables, described below
      Table table;
      table.id = select->Integer(0);
      table.name = select->Text(1);
      tables.emplace(table.id, std::move(table));
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  // The order matters: the tables must be in the map before any of these readers runs, and the
  // columns must be there before the indexes.
  ENGINE_RETURN_IF_ERROR(ReadColumns(connection, tables, schema, version));
  ENGINE_RETURN_IF_ERROR(ReadIndexes(connection, tables, schema));
  ENGINE_RETURN_IF_ERROR(ReadCounters(connection, tables, schema, version));
  if (version >= 3) ENGINE_RETURN_IF_ERROR(ReadChecks(connection, tables, schema));
  {
    auto select = CatalogStatement(
        connection, "SELECT \"TableId\", \"SqliteName\" FROM \"MSysTables\"", schema);
    if (!select.ok()) return select.status();
    while (select->Step()) {
      auto table = tables.find(select->Integer(0));
      // A table without a row in MSysTables keeps an empty sqliteName, which ReadCatalog reports
      // as damage.
      if (table != tables.end()) table->second.sqliteName = select->Text(1);
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  return Status::Ok();
}

// The tables of a file of catalog version 4 on, each with its design in its
// MSysObjects row.
Status ReadDesigns(Connection& connection, std::map<std::int64_t, Table>& tables,
                   std::string_view schema) {
  auto sqliteIndexes = SqliteIndexNames(connection, schema);
  if (!sqliteIndexes.ok()) return sqliteIndexes.status();
  auto select = CatalogStatement(connection,
                                 "SELECT \"Id\", \"Name\", \"SqliteName\", \"NextValue\", "
                                 "\"Increment\", \"Design\" FROM \"MSysObjects\" "
                                 "WHERE \"Type\" = 1 AND \"Flags\" = 0 ORDER BY \"Id\"",
                                 schema);
  if (!select.ok()) return select.status();
  while (select->Step()) {
    Table table;
    table.id = select->Integer(0);
    table.name = select->Text(1);
    table.sqliteName = select->Text(2);
    // BindCounter writes NextValue and Increment together or not at all, so testing one is enough.
    // A table without a COUNTER field keeps the defaults 1 and 1.
    if (!select->IsNull(3)) {
      table.nextCounter = select->Integer(3);
      table.counterIncrement = select->Integer(4);
    }
    // A table without its design is found damaged below, as one without fields.
    if (!select->IsNull(5)) ENGINE_RETURN_IF_ERROR(ReadDesignJson(select->Text(5), table));
    for (Index& index : table.indexes) {
      // Worked out from the SQLite indexes the file has now, and only after ReadDesignJson, since
      // it needs both the columns and the indexes of the table.
      index.rowidKey = KeptByRowid(table, index, *sqliteIndexes);
    }
    tables.emplace(table.id, std::move(table));
  }
  return select->stepStatus();
}

}  // namespace

// Enforcement is stored the other way round: the bit is set when the relation is not enforced. An
// enforced relation without cascades therefore gives 0, and one that also cascades deletes gives
// kRelationCascadeDelete alone.
std::int64_t RelationFlags(const Relation& relation) {
  return (relation.enforced ? 0 : kRelationNotEnforced) |
         (relation.cascadeUpdate ? kRelationCascadeUpdate : 0) |
         (relation.cascadeDelete ? kRelationCascadeDelete : 0) |
         (relation.cascadeNull ? kRelationCascadeNull : 0);
}

// The inverse of RelationFlags. Bits other than these four are ignored, so they are lost if the
// relation is written again.
void SetRelationFlags(Relation& relation, std::int64_t grbit) {
  relation.enforced = (grbit & kRelationNotEnforced) == 0;
  relation.cascadeUpdate = (grbit & kRelationCascadeUpdate) != 0;
  relation.cascadeDelete = (grbit & kRelationCascadeDelete) != 0;
  relation.cascadeNull = (grbit & kRelationCascadeNull) != 0;
}

// Makes the table and its MSysObjects row in the main database. It does not raise user_version,
// which stays with the caller, and it belongs before MoveDesignsIntoObjects, which drops this
// table again.
Status CreateCheckConstraintsTable(Connection& connection) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(connection.Exec(kCheckConstraintsSchema, "upgrading the catalog"));
  auto id = InsertObject(connection, "MSysCheckConstraints", kTableObject, kSystemTableFlags);
  return id.ok() ? Status::Ok() : id.status();
}

// The catalog must have been read from this file beforehand: the first step drops the tables that
// held the designs, and from then on `catalog` is the only source for the rows written below.
// user_version is not changed here.
Status MoveDesignsIntoObjects(Connection& connection, const Catalog& catalog) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(connection.Exec(kDesignsInObjects, "upgrading the catalog"));
  // Comes after the drop because the views take the names of the dropped tables, and SQLite does
  // not allow a table and a view of one name in a schema.
  ENGINE_RETURN_IF_ERROR(connection.Exec(DesignViewsSql(), "upgrading the catalog"));
  for (const auto& [key, table] : catalog.tables()) {
    if (table.system) continue;
    auto update = CatalogStatement(
        connection,
        "UPDATE \"MSysObjects\" SET \"SqliteName\" = ?2, \"Design\" = ?3, \"NextValue\" = ?4, "
        "\"Increment\" = ?5 WHERE \"Id\" = ?1");
    if (!update.ok()) return update.status();
    // The rows exist already, so they are updated by Id and objects keep their ids. SqliteName is
    // carried over too, as MSysTables is gone by now.
    update->Bind(1, table.id).Bind(2, table.sqliteName).Bind(3, DesignJson(table));
    BindCounter(*update, 4, 5, table);
    ENGINE_RETURN_IF_ERROR(update->Run());
  }
  return Status::Ok();
}

Status CreateCatalog(Connection& connection, std::string_view locale, std::string_view schema) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(connection.Exec(InSchema(kCatalogSchema, schema), "creating the catalog"));
  ENGINE_RETURN_IF_ERROR(
      connection.Exec(InSchema(DesignViewsSql(), schema), "creating the catalog"));
  // The catalog tables just made are of this version, whatever holds them.
  ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA " + sqlite::QuoteIdentifier(schema) +
                                             ".user_version = " + std::to_string(kCatalogVersion),
                                         "marking the catalog version"));
  // These rows have only a name, type, flags and dates. Their SqliteName and Design stay Null,
  // since the models come from SystemTables and not from the file.
  for (const SystemTable& system : SystemTables()) {
    auto id = InsertObject(connection, system.name, kTableObject, kSystemTableFlags, schema);
    if (!id.ok()) return id.status();
  }
  // A part missing from the locale string is stored as an empty value, not left out.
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
  // Clearing comes first, so a read that fails later leaves the catalog empty or partly filled,
  // not as it was before. The caller must not go on using it after an error.
  catalog.Clear();
  auto version = CatalogVersion(connection, schema);
  if (!version.ok()) return version.status();
  catalog.fileVersion = *version;
  ENGINE_RETURN_IF_ERROR(ReadProperties(connection, catalog, schema));
  // Collected by id because the catalog rows refer to a table by its id, while the Catalog is
  // keyed by folded name.
  std::map<std::int64_t, Table> tables;
  ENGINE_RETURN_IF_ERROR(*version >= 4 ? ReadDesigns(connection, tables, schema)
                                       : ReadDesignRows(connection, tables, schema, *version));
  for (auto& [id, table] : tables) {
    // Catches what the readers let pass: a missing MSysTables row, a Null Design, or a table with
    // no column rows. One such table fails the whole read.
    if (table.sqliteName.empty() || table.columns.empty()) {
      return Status::File("The catalog describes table '" + table.name +
                          "' only in part; the file is damaged.");
    }
    // Needs the indexes as well as the columns, so it can only run once the readers are done.
    DeriveRequired(table);
    catalog.PutTable(std::move(table));
  }
  for (const SystemTable& system : SystemTables())
    catalog.PutTable(SystemTableModel(system, *version));
  ENGINE_RETURN_IF_ERROR(ReadRelations(connection, catalog, schema));
  return ReadQueries(connection, catalog, schema);
}

// Writes the whole table as one MSysObjects row. The literal 0 for Flags is what makes ReadDesigns
// find it again as a user table.
Status InsertTable(Connection& connection, Table& table, std::string_view schema) {
  CatalogWriteScope scope(connection);
  auto insert = CatalogStatement(
      connection,
      "INSERT INTO \"MSysObjects\" (\"ParentId\", \"Name\", \"Type\", \"Flags\", \"DateCreate\", "
      "\"DateUpdate\", \"SqliteName\", \"Design\", \"NextValue\", \"Increment\") "
      "VALUES (0, ?1, ?2, 0, ?3, ?3, ?4, ?5, ?6, ?7)",
      schema);
  if (!insert.ok()) return insert.status();
  insert->Bind(1, table.name)
      .Bind(2, kTableObject)
      .Bind(3, LocalNowSerial())
      .Bind(4, table.sqliteName)
      .Bind(5, DesignJson(table));
  BindCounter(*insert, 6, 7, table);
  ENGINE_RETURN_IF_ERROR(insert->Run());
  // Set only after the insert has succeeded. The other writers find the row by this id, so a table
  // that is to be changed later must keep it.
  table.id = static_cast<std::int64_t>(sqlite3_last_insert_rowid(connection.handle()));
  return Status::Ok();
}

// Writes the design and the counter together, for changes that may add or remove a COUNTER field:
// once the field is gone, both counter columns become Null. Name and SqliteName are not written,
// so a change of either would not be stored.
Status ReplaceTableDesign(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  auto update = CatalogStatement(connection,
                                 "UPDATE \"MSysObjects\" SET \"Design\" = ?2, \"NextValue\" = ?3, "
                                 "\"Increment\" = ?4, \"DateUpdate\" = ?5 WHERE \"Id\" = ?1");
  if (!update.ok()) return update.status();
  update->Bind(1, table.id).Bind(2, DesignJson(table)).Bind(5, LocalNowSerial());
  BindCounter(*update, 3, 4, table);
  return update->Run();
}

// Leaves the stored counter as it is. After adding a COUNTER field, use ReplaceTableDesign
// instead: here NextValue would stay Null, and SaveCounter would then pass the row over.
Status SaveDesign(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  auto update = CatalogStatement(
      connection,
      "UPDATE \"MSysObjects\" SET \"Design\" = ?2, \"DateUpdate\" = ?3 WHERE \"Id\" = ?1");
  if (!update.ok()) return update.status();
  update->Bind(1, table.id).Bind(2, DesignJson(table)).Bind(3, LocalNowSerial());
  return update->Run();
}

// One row is enough, since columns, indexes, checks and counter all live in it. The SQLite table
// with the records and any relations that name the table are not touched.
Status DeleteTable(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  return Delete(connection, "DELETE FROM \"MSysObjects\" WHERE \"Id\" = ?1", table.id);
}

// Writes one object row and then one row per field pair. A relation over two fields gives rows
// with ccolumn 2 and icolumn 0 and 1, each repeating the names and flags. With no fields only the
// object row is written, which ReadRelations would not return.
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

// Works by name in both tables, as MSysRelationships holds no object id. The test on Type keeps
// the second statement to relation objects.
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
  // The object row goes in first because its id is the key of the text row. If the second insert
  // fails, query.id is already set.
  query.id = *id;
  auto insert = CatalogStatement(
      connection, "INSERT INTO \"MSysQueryTexts\" (\"ObjectId\", \"Sql\") VALUES (?1, ?2)", schema);
  if (!insert.ok()) return insert.status();
  insert->Bind(1, query.id).Bind(2, query.sql);
  return insert->Run();
}

// Deletes by id, so the StoredQuery must carry the id that InsertQuery or ReadQueries gave it.
Status DeleteQuery(Connection& connection, const StoredQuery& query) {
  CatalogWriteScope scope(connection);
  ENGINE_RETURN_IF_ERROR(
      Delete(connection, "DELETE FROM \"MSysQueryTexts\" WHERE \"ObjectId\" = ?1", query.id));
  return Delete(connection, "DELETE FROM \"MSysObjects\" WHERE \"Id\" = ?1", query.id);
}

// Stores only the next number, without changing DateUpdate or the design. The test for Null keeps
// a table without a COUNTER field from gaining a number, which ReadDesigns would take for a
// counter.
Status SaveCounter(Connection& connection, const Table& table) {
  CatalogWriteScope scope(connection);
  auto update = connection.Prepare(
      "UPDATE \"MSysObjects\" SET \"NextValue\" = ?1 WHERE \"Id\" = ?2 AND \"NextValue\" IS NOT "
      "NULL",
      "saving a counter");
  if (!update.ok()) return update.status();
  update->Bind(1, table.nextCounter).Bind(2, table.id);
  return update->Run();
}

}  // namespace engine::catalog
