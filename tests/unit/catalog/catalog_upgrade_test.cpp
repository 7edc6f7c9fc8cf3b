// Files of older catalog versions, built from checked-in dumps: version 1
// (tests/fixtures/catalog/version1.sql, CURRENCY kept as REAL amounts),
// version 2 (version2.sql, no DEFAULT values, COUNTER increments or CHECK
// constraints) and version 3 (version3.sql, each design as rows of the
// catalog tables). Read as they are when opened read-only or until a statement
// writes them; upgraded through every step by the first statement that
// writes, inside its transaction; left as they were when the upgrade fails
// or the run keeps nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/catalog/catalog_store.h"
#include "engine/database.h"
#include "engine/functions/registry.h"
#include "engine/values/text_form.h"
#include "support/catalog_text.h"
#include "support/file_bytes.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace engine {
namespace {

using kelvra_test::ReadBytes;
using kelvra_test::SqliteExec;
using kelvra_test::SqliteRows;
using kelvra_test::TempFolder;

std::string FileFromDump(const TempFolder& folder, const std::string& dumpName) {
  std::ifstream in(kelvra_test::SourceTree() / "tests/fixtures/catalog" / dumpName);
  std::stringstream dump;
  dump << in.rdbuf();
  const std::string path = folder.File(dumpName + ".mdb");
  // Its text fields name the engine's collation, which the connection must know.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_TRUE(functions::RegisterFunctions(db).ok());
  EXPECT_EQ(sqlite3_exec(db, dump.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  return path;
}

std::string VersionOneFile(const TempFolder& folder) {
  return FileFromDump(folder, "version1.sql");
}

// The rows of a query, one line each, values as Jet writes them as text.
std::string Rows(Database& database, const std::string& sql) {
  auto cursor = database.OpenQuery(sql);
  if (!cursor.ok()) return "error: " + cursor.status().description();
  std::string rows;
  while (!(*cursor)->IsEof()) {
    for (int i = 0; i < (*cursor)->FieldCount(); ++i) {
      rows += (i > 0 ? "|" : "") + VariantText((*cursor)->FieldValue(i));
    }
    rows += "\n";
    if (Status moved = (*cursor)->MoveNext(); !moved.ok()) return rows + moved.description();
  }
  return rows;
}

constexpr const char* kPrices = "SELECT item, price, cost FROM Prices ORDER BY id";
constexpr const char* kPriceRows =
    "apple|12.5|0.1234\npear|-3.25|1\ngold|123456789012.3456|0.0001\nnone||0\n";

TEST(CatalogUpgradeTest, AReadOnlyOpenReadsTheOlderFileAsItIsAndWritesNothing) {
  TempFolder folder;
  const std::string path = VersionOneFile(folder);
  const std::string before = ReadBytes(path);
  {
    auto opened = Database::Open(path, /*readOnly=*/true);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    Database& database = **opened;
    EXPECT_EQ(Rows(database, kPrices), kPriceRows);
    // Its REAL amounts compare, sum and compute as the counts they stand for.
    EXPECT_EQ(Rows(database, "SELECT item FROM Prices WHERE price > 12 AND price <= 12.5"),
              "apple\n");
    EXPECT_EQ(Rows(database, "SELECT Sum(price), Max(cost), Sum(cost) * 2 FROM Prices"),
              "123456789021.5956|1|2.247\n");
    EXPECT_EQ(Rows(database, "SELECT item, price FROM Dear ORDER BY price"),
              "apple|12.5\ngold|123456789012.3456\n");
    EXPECT_EQ(Rows(database, "SELECT ono, paid FROM Orders WHERE paid < 0"), "2|-0.0001\n");
    // Its catalog tables have the columns of its version, no later ones.
    EXPECT_EQ(Rows(database, "SELECT * FROM MSysCounters"), "10|1\n");
    EXPECT_EQ(Rows(database, "SELECT * FROM MSysObjects WHERE Name = 'Notes'"),
              "14|0|Notes|1|0|12/25/2026 5:06:00 AM|12/25/2026 5:06:00 AM\n");
    EXPECT_FALSE(database.Execute("DELETE FROM Notes").ok());
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"), "1\n");
}

TEST(CatalogUpgradeTest, TheFirstWriteUpgradesEveryTableThroughEveryStep) {
  TempFolder folder;
  const std::string path = VersionOneFile(folder);
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    Database& database = **opened;
    EXPECT_EQ(Rows(database, kPrices), kPriceRows);
    EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"), "1\n");  // nothing written yet
    // Indexes, keys, the relation and the numbering come through the rebuild.
    EXPECT_FALSE(
        database.Execute("INSERT INTO Prices (item, price, cost) VALUES ('x', 12.5, 1)").ok());
    EXPECT_FALSE(database.Execute("INSERT INTO Orders VALUES (9, 99, 1)").ok());
    EXPECT_FALSE(database.Execute("DELETE FROM Prices WHERE id = 1").ok());
    EXPECT_FALSE(database.Execute("INSERT INTO Orders VALUES (1, 1, 12.5)").ok());
    ASSERT_TRUE(database
                    .Execute("INSERT INTO Prices (item, price, cost) "
                             "VALUES ('max', '922337203685477.5807', 0)")
                    .ok());
    EXPECT_EQ(Rows(database, kPrices), std::string(kPriceRows) + "max|922337203685477.5807|0\n");
    EXPECT_EQ(Rows(database, "SELECT item, price FROM Dear ORDER BY price"),
              "apple|12.5\ngold|123456789012.3456\nmax|922337203685477.5807\n");
    EXPECT_EQ(Rows(database, "SELECT id, price FROM Prices WHERE item = 'max'"),
              "5|922337203685477.5807\n");
    EXPECT_EQ(Rows(database, "SELECT n, t FROM Notes"), "1|kept\n");
    // What version 3 keeps works at once: a CHECK constraint and a DEFAULT.
    ASSERT_TRUE(
        database.Execute("ALTER TABLE Notes ADD COLUMN d LONG DEFAULT 7 CHECK (d > 0)").ok());
    ASSERT_TRUE(database.Execute("INSERT INTO Notes (n, t) VALUES (2, 'new')").ok());
    EXPECT_FALSE(database.Execute("INSERT INTO Notes (n, t, d) VALUES (3, 'bad', -1)").ok());
  }
  EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"),
            std::to_string(catalog::kCatalogVersion) + "\n");
  EXPECT_EQ(SqliteRows(path, "SELECT typeof(price), price, cost FROM Prices WHERE id = 1"),
            "integer|125000|1234\n");
  EXPECT_EQ(SqliteRows(path, "SELECT count(*) FROM MSysColumns WHERE Precision = 0"), "11\n");
  EXPECT_EQ(SqliteRows(path,
                       "SELECT Name, DefaultValue FROM MSysColumns WHERE DefaultValue "
                       "IS NOT NULL"),
            "d|7\n");
  EXPECT_EQ(SqliteRows(path, "SELECT Name, Sql FROM MSysCheckConstraints"), "Check|d > 0\n");
  EXPECT_EQ(SqliteRows(path, "SELECT DISTINCT Increment FROM MSysCounters"), "1\n");
  EXPECT_EQ(SqliteRows(path,
                       "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name NOT LIKE "
                       "'MSys%' ORDER BY name"),
            "Orders.fkp\nOrders.pko\nPrices.uprice\n");
  EXPECT_EQ(SqliteRows(path, "PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(SqliteRows(path, "PRAGMA foreign_key_check"), "");
}

// A file that the program of catalog version 2 made: its CURRENCY fields are
// counts already, so only the later steps run, and its extremes stay.
TEST(CatalogUpgradeTest, AVersionTwoFileTakesTheLaterStepsOnly) {
  TempFolder folder;
  const std::string path = FileFromDump(folder, "version2.sql");
  constexpr const char* kAccounts = "SELECT Id, Holder, Balance FROM Accounts ORDER BY Id";
  constexpr const char* kAccountRows = "1|Ann|922337203685477.5807\n2|Bob|-922337203685477.5808\n";
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    Database& database = **opened;
    EXPECT_EQ(Rows(database, kAccounts), kAccountRows);
    ASSERT_TRUE(database.Execute("INSERT INTO Accounts (Holder, Balance) VALUES ('Dee', 1)").ok());
    EXPECT_EQ(Rows(database, kAccounts), std::string(kAccountRows) + "4|Dee|1\n");
    EXPECT_EQ(Rows(database, "SELECT EntryId, Amount FROM Entries ORDER BY EntryId"),
              "1|12.3456\n2|-0.0001\n");
    EXPECT_FALSE(database.Execute("INSERT INTO Entries VALUES (3, 9, 1, 1)").ok());
    ASSERT_TRUE(
        database.Execute("ALTER TABLE Entries ADD COLUMN Note TEXT(10) DEFAULT 'none'").ok());
    ASSERT_TRUE(database.Execute("INSERT INTO Entries (EntryId, AccountId) VALUES (3, 4)").ok());
    EXPECT_EQ(Rows(database, "SELECT Note FROM Entries WHERE EntryId = 3"), "none\n");
  }
  EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"),
            std::to_string(catalog::kCatalogVersion) + "\n");
  EXPECT_EQ(SqliteRows(path, "SELECT Balance FROM Accounts ORDER BY Id"),
            "9223372036854775807\n-9223372036854775808\n10000\n");
  EXPECT_EQ(SqliteRows(path, "SELECT count(*) FROM pragma_table_info('MSysColumns')"), "11\n");
  EXPECT_EQ(SqliteRows(path, "SELECT NextValue, Increment FROM MSysCounters"), "4|1\n");
  EXPECT_EQ(SqliteRows(path, "PRAGMA foreign_key_check"), "");
}

// The user's catalog as a file keeps it: its description as read, without
// the catalog tables (each version has its own), and the COUNTER numbers
// (which the description leaves out).
std::string CatalogOf(const std::string& path) {
  auto opened = Database::Open(path, /*readOnly=*/true);
  if (!opened.ok()) return "error: " + opened.status().description();
  catalog::Catalog user = (*opened)->catalog();
  for (const catalog::Table* table : (*opened)->catalog().AllTables()) {
    if (table->system) user.RemoveTable(table->name);
  }
  return kelvra_test::DescribeCatalog(user) +
         SqliteRows(path, "SELECT TableId, NextValue FROM MSysCounters ORDER BY TableId");
}

// Every table, field, index, relation, stored query, counter, default and
// CHECK constraint of a file of each older version comes through the
// upgrade as it was.
TEST(CatalogUpgradeTest, EveryOlderVersionKeepsItsWholeCatalog) {
  struct Case {
    const char* dump;
    const char* write;  // a statement that writes the file and changes nothing
  } cases[] = {
      {"version1.sql", "DELETE FROM Notes WHERE n < 0"},
      {"version2.sql", "DELETE FROM Entries WHERE EntryId < 0"},
      {"version3.sql", "DELETE FROM Codes WHERE Code = 'none'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    TempFolder folder;
    const std::string path = FileFromDump(folder, c.dump);
    const std::string before = CatalogOf(path);
    {
      auto opened = Database::Open(path);
      ASSERT_TRUE(opened.ok()) << opened.status().description();
      auto written = (*opened)->Execute(c.write);
      ASSERT_TRUE(written.ok()) << written.status().description();
    }
    EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"),
              std::to_string(catalog::kCatalogVersion) + "\n");
    EXPECT_EQ(CatalogOf(path), before);
  }
}

// The catalog tables that held the designs by rows read the same through
// their views.
TEST(CatalogUpgradeTest, TheCatalogTablesOfVersionThreeReadTheSameAsViews) {
  TempFolder folder;
  const std::string path = FileFromDump(folder, "version3.sql");
  const char* queries =
      "SELECT * FROM MSysTables ORDER BY TableId; "
      "SELECT * FROM MSysColumns ORDER BY TableId, Position; "
      "SELECT * FROM MSysIndexes ORDER BY SqliteName; "
      "SELECT * FROM MSysIndexColumns ORDER BY IndexName, Position; "
      "SELECT * FROM MSysCounters ORDER BY TableId; "
      "SELECT * FROM MSysCheckConstraints ORDER BY TableId, Name; "
      "SELECT typeof(Size), typeof(DefaultValue) FROM MSysColumns ORDER BY TableId, Position";
  const std::string before = SqliteRows(path, queries);
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    ASSERT_TRUE((*opened)->Execute("DELETE FROM Codes WHERE Code = 'none'").ok());
    // The program reads them so too.
    EXPECT_EQ(Rows(**opened, "SELECT Name, Sql FROM MSysCheckConstraints ORDER BY Name"),
              "AmountCheck|Amount > 0\nCreditCheck|Credit >= 0\n");
  }
  EXPECT_EQ(SqliteRows(path, "SELECT type FROM sqlite_schema WHERE name = 'MSysColumns'"),
            "view\n");
  EXPECT_EQ(SqliteRows(path, queries), before);
}

// A run that keeps nothing (-n) or a run rolled back: its writes upgraded the
// file only inside its transaction.
TEST(CatalogUpgradeTest, ARunThatKeepsNothingLeavesTheOlderFileAsItWas) {
  TempFolder folder;
  const std::string path = VersionOneFile(folder);
  const std::string before = SqliteRows(path, "SELECT * FROM Prices; SELECT * FROM MSysColumns");
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    Database& database = **opened;
    ASSERT_TRUE(database.BeginRunTransaction().ok());
    ASSERT_TRUE(database.Execute("UPDATE Prices SET price = price + 1").ok());
    EXPECT_EQ(Rows(database, "SELECT price FROM Prices WHERE id = 1"), "13.5\n");
    ASSERT_TRUE(database.EndRunTransaction(false).ok());
    // The catalog in memory is the file's again, of version 1.
    EXPECT_EQ(Rows(database, kPrices), kPriceRows);
  }
  EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"), "1\n");
  EXPECT_EQ(SqliteRows(path, "SELECT * FROM Prices; SELECT * FROM MSysColumns"), before);
}

TEST(CatalogUpgradeTest, AFailedUpgradeLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string path = VersionOneFile(folder);
  ASSERT_EQ(SqliteExec(path, "UPDATE Orders SET paid = 1e300 WHERE ono = 2"), "");
  const std::string before = SqliteRows(path, "SELECT * FROM Prices; SELECT * FROM Orders");
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    auto written = (*opened)->Execute("DELETE FROM Notes");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.status().description(),
              "The database file '" + path +
                  "' of catalog version 1 cannot be upgraded to version " +
                  std::to_string(catalog::kCatalogVersion) +
                  ", and is left as it was. The field 'paid' of table 'Orders' holds 1 amount(s) "
                  "beyond the range of CURRENCY; the file is damaged.");
    EXPECT_EQ(Rows(**opened, "SELECT n, t FROM Notes"), "1|kept\n");
  }
  EXPECT_EQ(SqliteRows(path, "PRAGMA user_version"), "1\n");
  EXPECT_EQ(SqliteRows(path, "SELECT typeof(price) FROM Prices WHERE id = 1"), "real\n");
  EXPECT_EQ(SqliteRows(path, "SELECT count(*) FROM pragma_table_info('MSysColumns')"), "8\n");
  EXPECT_EQ(SqliteRows(path, "SELECT * FROM Prices; SELECT * FROM Orders"), before);
}

}  // namespace
}  // namespace engine
