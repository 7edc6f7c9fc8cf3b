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

// The CREATE TABLE text of `table` made for `rebuilt`, with every CURRENCY
// field stored as INTEGER: the engine writes each field as its quoted name,
// a blank and its storage class, so `"price" REAL` names the field once.
Result<std::string> IntegerCurrencyTable(const std::string& created, const std::string& table,
                                         const std::string& rebuilt,
                                         const std::vector<CurrencyField>& fields) {
  const std::string head = "CREATE TABLE " + QuoteIdentifier(table);
  if (created.compare(0, head.size(), head) != 0) {
    return Damaged(table, "has a definition this program did not write");
  }
  std::string sql = "CREATE TABLE " + QuoteIdentifier(rebuilt) + created.substr(head.size());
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

// Rebuilds the table with its CURRENCY fields as counts of ten-thousandths:
// a new table of the same definition, the records copied with each amount
// converted,
// the old table dropped and the new one given its name and its indexes.
Status RebuildWithCurrencyUnits(Connection& connection, const std::string& table,
                                const std::vector<CurrencyField>& fields) {
  auto created = SchemaTexts(connection, "table", table);
  if (!created.ok()) return created.status();
  if (created->size() != 1) return Damaged(table, "is missing");
  auto indexes = SchemaTexts(connection, "index", table);
  if (!indexes.ok()) return indexes.status();
  auto columns = ColumnNames(connection, table);
  if (!columns.ok()) return columns.status();

  const std::string rebuilt = table + " (upgrading)";
  auto sql = IntegerCurrencyTable(created->front(), table, rebuilt, fields);
  if (!sql.ok()) return sql.status();
  ENGINE_RETURN_IF_ERROR(connection.Exec(*sql, "upgrading the catalog"));

  std::string targets;
  std::string values;
  for (const std::string& column : *columns) {
    const std::string quoted = QuoteIdentifier(column);
    targets += (targets.empty() ? "" : ", ") + quoted;
    values += values.empty() ? "" : ", ";
    bool currency = false;
    for (const CurrencyField& field : fields) currency = currency || field.sqliteName == column;
    values += currency ? CurrencyUnitsSql(quoted) : quoted;
  }
  for (const CurrencyField& field : fields) {
    ENGINE_RETURN_IF_ERROR(CheckAmounts(connection, table, field));
  }
  ENGINE_RETURN_IF_ERROR(connection.Exec("INSERT INTO " + QuoteIdentifier(rebuilt) + " (" +
                                             targets + ") SELECT " + values + " FROM " +
                                             QuoteIdentifier(table) + " ORDER BY rowid",
                                         "upgrading the catalog"));

  ENGINE_RETURN_IF_ERROR(
      connection.Exec("DROP TABLE " + QuoteIdentifier(table), "upgrading the catalog"));
  ENGINE_RETURN_IF_ERROR(connection.Exec(
      "ALTER TABLE " + QuoteIdentifier(rebuilt) + " RENAME TO " + QuoteIdentifier(table),
      "upgrading the catalog"));
  for (const std::string& index : *indexes) {
    ENGINE_RETURN_IF_ERROR(connection.Exec(index, "upgrading the catalog"));
  }
  return Status::Ok();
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

struct UpgradeStep {
  int version;  // the version the step reaches, from the one before
  Status (*apply)(Connection&);
};

constexpr UpgradeStep kUpgradeSteps[] = {
    {2, ToVersion2},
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
  ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA foreign_keys = OFF", "upgrading the catalog"));
  Status upgraded = connection.Begin();
  if (upgraded.ok()) upgraded = RunSteps(connection, version);
  if (upgraded.ok()) upgraded = connection.Commit();
  if (!upgraded.ok()) connection.Rollback();
  connection.ClearCache();
  Status restored = connection.Exec("PRAGMA foreign_keys = ON", "upgrading the catalog");
  return upgraded.ok() ? restored : upgraded;
}

}  // namespace engine::catalog
