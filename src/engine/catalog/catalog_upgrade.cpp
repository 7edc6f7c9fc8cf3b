#include "engine/catalog/catalog_upgrade.h"

#include <map>
#include <string>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::catalog {

namespace {

using sqlite::CatalogWriteScope;
using sqlite::Connection;
using sqlite::QuoteIdentifier;

Result<sqlite::PreparedStatement> UpgradeStatement(Connection& connection, std::string_view sql) {
  return connection.PrepareUncached(sql, "upgrading the catalog");
}

// The SQL texts of one SQLite object kind of a table, as sqlite_schema keeps them.
Result<std::vector<std::string>> SchemaTexts(Connection& connection, std::string_view type,
                                             const std::string& table) {
  auto select = UpgradeStatement(connection,
                                 "SELECT sql FROM sqlite_schema WHERE type = ?1 AND tbl_name = ?2 "
                                 "AND sql IS NOT NULL ORDER BY rowid");
  if (!select.ok()) return select.status();
  select->Bind(1, type).Bind(2, table);
  std::vector<std::string> texts;
  while (select->Step()) texts.push_back(select->Text(0));
  ENGINE_RETURN_IF_ERROR(select->stepStatus());
  return texts;
}

Result<std::vector<std::string>> ColumnNames(Connection& connection, const std::string& table) {
  auto select = UpgradeStatement(connection, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
  if (!select.ok()) return select.status();
  select->Bind(1, table);
  std::vector<std::string> names;
  while (select->Step()) names.push_back(select->Text(0));
  ENGINE_RETURN_IF_ERROR(select->stepStatus());
  return names;
}

Status Damaged(const std::string& table, const std::string& what) {
  return Status::File("The table '" + table + "' " + what + "; the file is damaged.");
}

// A CURRENCY field of a table: its SQLite name and its Jet name.
struct CurrencyField {
  std::string sqliteName;
  std::string name;
};

// The CREATE TABLE text of `table` with every CURRENCY field stored as
// INTEGER: the engine writes each field as its quoted name, a blank and its
// storage class, so `"price" REAL` names the field once.
Result<std::string> IntegerCurrencyTable(const std::string& created, const std::string& table,
                                         const std::vector<CurrencyField>& fields) {
  const std::string head = "CREATE TABLE " + QuoteIdentifier(table);
  if (created.compare(0, head.size(), head) != 0) {
    return Damaged(table, "has a definition this program did not write");
  }
  std::string sql = created;
  for (const CurrencyField& field : fields) {
    const std::string real = QuoteIdentifier(field.sqliteName) + " REAL";
    const std::size_t at = sql.find(real);
    if (at == std::string::npos || sql.find(real, at + 1) != std::string::npos) {
      return Damaged(table, "does not store its CURRENCY field '" + field.name + "' as REAL");
    }
    sql.replace(at + real.size() - 4, 4, "INTEGER");
  }
  return sql;
}

// An amount beyond the range of CURRENCY (which version 1 never stored)
// fails the upgrade rather than be cut.
Status CheckAmounts(Connection& connection, const std::string& table, const CurrencyField& field) {
  auto beyond =
      connection.QueryInteger("SELECT count(*) FROM " + QuoteIdentifier(table) + " WHERE abs(" +
                              QuoteIdentifier(field.sqliteName) + ") > 922337203685477.5807");
  if (!beyond.ok()) return beyond.status();
  if (*beyond == 0) return Status::Ok();
  return Status::File("The field '" + field.name + "' of table '" + table + "' holds " +
                      std::to_string(*beyond) +
                      " amount(s) beyond the range of CURRENCY; the file is damaged.");
}

// Rebuilds the table with its CURRENCY fields as counts of ten-thousandths,
// under its own name: its records are held in a temporary table with each
// amount converted, the table is made anew and takes them back in their
// order, then its indexes. Relation checks are deferred meanwhile (the
// upgrade defers them), so the records that reference the table find theirs
// again before the statement ends.
Status RebuildWithCurrencyUnits(Connection& connection, const std::string& table,
                                const std::vector<CurrencyField>& fields) {
  auto created = SchemaTexts(connection, "table", table);
  if (!created.ok()) return created.status();
  if (created->size() != 1) return Damaged(table, "is missing");
  auto indexes = SchemaTexts(connection, "index", table);
  if (!indexes.ok()) return indexes.status();
  auto columns = ColumnNames(connection, table);
  if (!columns.ok()) return columns.status();
  auto sql = IntegerCurrencyTable(created->front(), table, fields);
  if (!sql.ok()) return sql.status();
  for (const CurrencyField& field : fields) {
    ENGINE_RETURN_IF_ERROR(CheckAmounts(connection, table, field));
  }

  std::string targets;
  std::string values;
  for (const std::string& column : *columns) {
    const std::string quoted = QuoteIdentifier(column);
    targets += (targets.empty() ? "" : ", ") + quoted;
    values += values.empty() ? "" : ", ";
    bool currency = false;
    for (const CurrencyField& field : fields) currency = currency || field.sqliteName == column;
    values += currency ? CurrencyUnitsSql(quoted) + " AS " + quoted : quoted;
  }
  const std::string stored = "main." + QuoteIdentifier(table);
  const std::string holding = "temp." + QuoteIdentifier(table + " (upgrading)");
  ENGINE_RETURN_IF_ERROR(connection.Exec(
      "CREATE TABLE " + holding + " AS SELECT " + values + " FROM " + stored + " ORDER BY rowid",
      "upgrading the catalog"));
  ENGINE_RETURN_IF_ERROR(connection.Exec("DROP TABLE " + stored, "upgrading the catalog"));
  ENGINE_RETURN_IF_ERROR(connection.Exec(*sql, "upgrading the catalog"));
  for (const std::string& index : *indexes) {
    ENGINE_RETURN_IF_ERROR(connection.Exec(index, "upgrading the catalog"));
  }
  ENGINE_RETURN_IF_ERROR(connection.Exec("INSERT INTO " + stored + " (" + targets + ") SELECT " +
                                             targets + " FROM " + holding + " ORDER BY rowid",
                                         "upgrading the catalog"));
  return connection.Exec("DROP TABLE " + holding, "upgrading the catalog");
}

// Version 2: CURRENCY as an INTEGER count of ten-thousandths, exact over its
// whole range (version 1 kept REAL amounts, exact only to about
// 900,000,000,000); MSysColumns gains the precision and scale of DECIMAL
// fields.
Status ToVersion2(Connection& connection) {
  {
    CatalogWriteScope scope(connection);
    ENGINE_RETURN_IF_ERROR(connection.Exec(
        "ALTER TABLE \"MSysColumns\" ADD COLUMN \"Precision\" INTEGER NOT NULL DEFAULT 0; "
        "ALTER TABLE \"MSysColumns\" ADD COLUMN \"Scale\" INTEGER NOT NULL DEFAULT 0",
        "upgrading the catalog"));
  }
  std::map<std::string, std::vector<CurrencyField>> tables;
  {
    auto select = UpgradeStatement(
        connection,
        "SELECT t.\"SqliteName\", c.\"SqliteName\", c.\"Name\" FROM \"MSysColumns\" c "
        "JOIN \"MSysTables\" t ON t.\"TableId\" = c.\"TableId\" "
        "WHERE c.\"Type\" = 'CURRENCY' ORDER BY c.\"TableId\", c.\"Position\"");
    if (!select.ok()) return select.status();
    while (select->Step()) {
      tables[select->Text(0)].push_back(CurrencyField{select->Text(1), select->Text(2)});
    }
    ENGINE_RETURN_IF_ERROR(select->stepStatus());
  }
  for (const auto& [table, fields] : tables) {
    ENGINE_RETURN_IF_ERROR(RebuildWithCurrencyUnits(connection, table, fields));
  }
  return Status::Ok();
}

// Version 3: DEFAULT values, COUNTER increments and CHECK constraints
// (Jet 4's rules of CREATE TABLE and ALTER TABLE).
Status ToVersion3(Connection& connection) {
  {
    CatalogWriteScope scope(connection);
    ENGINE_RETURN_IF_ERROR(connection.Exec(
        "ALTER TABLE \"MSysColumns\" ADD COLUMN \"DefaultValue\" TEXT; "
        "ALTER TABLE \"MSysCounters\" ADD COLUMN \"Increment\" INTEGER NOT NULL DEFAULT 1",
        "upgrading the catalog"));
  }
  return CreateCheckConstraintsTable(connection);
}

// Version 4: each table's design in its MSysObjects row, so that a schema
// statement writes one catalog row; the catalog tables that held it by rows
// are views of it. The catalog is read as version 3 keeps it and written
// anew.
Status ToVersion4(Connection& connection) {
  Catalog catalog;
  ENGINE_RETURN_IF_ERROR(ReadCatalog(connection, catalog));
  return MoveDesignsIntoObjects(connection, catalog);
}

struct UpgradeStep {
  int version;  // the version the step reaches, from the one before
  Status (*apply)(Connection&);
};

constexpr UpgradeStep kUpgradeSteps[] = {
    {2, ToVersion2},
    {3, ToVersion3},
    {4, ToVersion4},
};

constexpr bool StepsInOrder() {
  int version = 1;
  for (const UpgradeStep& step : kUpgradeSteps) {
    if (step.version != version + 1) return false;
    version = step.version;
  }
  return version == kCatalogVersion;
}
static_assert(StepsInOrder(), "one upgrade step per catalog version, up to the current one");

Status RunSteps(Connection& connection, std::int64_t version) {
  for (const UpgradeStep& step : kUpgradeSteps) {
    if (step.version <= version) continue;
    ENGINE_RETURN_IF_ERROR(step.apply(connection));
    ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA user_version = " + std::to_string(step.version),
                                           "upgrading the catalog"));
  }
  auto broken = connection.QueryInteger("SELECT count(*) FROM pragma_foreign_key_check");
  if (!broken.ok()) return broken.status();
  if (*broken != 0) {
    return Status::File("Records of its relations no longer match after the upgrade.");
  }
  return Status::Ok();
}

}  // namespace

std::string CurrencyUnitsSql(std::string_view field) {
  return "CAST(round(" + std::string(field) + " * 10000) AS INTEGER)";
}

Status UpgradeCatalog(Connection& connection, std::int64_t version) {
  if (version >= kCatalogVersion) return Status::Ok();
  if (!connection.InTransaction()) {
    return Status::Internal("The catalog is upgraded only inside a statement's transaction.");
  }
  connection.ClearCache();  // no statement may hold a table while it is rebuilt
  ENGINE_RETURN_IF_ERROR(
      connection.Exec("PRAGMA defer_foreign_keys = ON", "upgrading the catalog"));
  Status upgraded = RunSteps(connection, version);
  connection.ClearCache();
  return upgraded;
}

}  // namespace engine::catalog
