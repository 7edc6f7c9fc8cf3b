// The guards around the catalog: Jet's name rules, the mapping of Jet names
// to SQLite names, and the authorizer that keeps SQL away from MSys tables.
#include <gtest/gtest.h>

#include <string>

#include "engine/catalog/sqlite_names.h"
#include "engine/database.h"
#include "engine/sqlite/connection.h"
#include "support/temp_folder.h"

namespace engine::catalog {
namespace {

TEST(JetNameTest, RulesForNames) {
  struct Case {
    std::string name;
    std::string description;  // empty: valid
  } cases[] = {
      {"Orders", ""},
      {"a \"quoted\" 'name'; DROP TABLE t", ""},
      {std::string(64, 'x'), ""},
      {"\xC3\xA9" + std::string(63, 'x'), ""},  // 64 characters, 65 bytes
      {std::string(65, 'x'),
       "The table name '" + std::string(65, 'x') + "' is longer than 64 characters."},
      {"", "A table name cannot be empty."},
      {" lead", "The table name ' lead' begins with a blank."},
      {"a\tb",
       "The table name 'a\tb' is not valid: a name cannot hold . ! ` [ ] or control "
       "characters."},
      {"a]b",
       "The table name 'a]b' is not valid: a name cannot hold . ! ` [ ] or control "
       "characters."},
      {"bad\xC3(", "The table name 'bad\xC3(' is not valid UTF-8 text."},
      {"bad\xED\xA0\x80", "The table name 'bad\xED\xA0\x80' is not valid UTF-8 text."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status checked = CheckJetName("table", c.name);
    EXPECT_EQ(checked.description(), c.description);
  }
}

TEST(JetNameTest, SqliteNamesNeverMeet) {
  EXPECT_EQ(SqliteTableName("Orders"), "Orders");
  EXPECT_EQ(SqliteTableName("SQLite_master"), ".SQLite_master");
  EXPECT_EQ(SqliteColumnName("RowId"), ".RowId");
  EXPECT_EQ(SqliteColumnName("oid"), ".oid");
  EXPECT_EQ(SqliteColumnName("rowids"), "rowids");
  EXPECT_EQ(SqliteIndexName("Orders", "ix"), "Orders.ix");
  EXPECT_TRUE(IsCatalogName("msysANYTHING"));
  EXPECT_FALSE(IsCatalogName("MSy"));
}

// Whatever SQL reaches the connection, the catalog tables change only inside
// a CatalogWriteScope.
TEST(CatalogGuardTest, OnlyTheCatalogsOwnCodeWritesTheCatalogTables) {
  kelvra_test::TempFolder folder;
  auto made = Database::Create(folder.File("guard.mdb"), kGeneralLocale);
  ASSERT_TRUE(made.ok()) << made.status().description();
  sqlite::Connection& connection = (*made)->connection();
  const char* writes[] = {
      "DELETE FROM MSysObjects",
      "UPDATE \"MSysObjects\" SET NextValue = 1",
      "INSERT INTO msysproperties VALUES ('x', 'y')",
      "DROP TABLE MSysColumns",
      "DROP VIEW MSysColumns",
      "CREATE INDEX sneaky ON MSysObjects (Name)",
      "CREATE TRIGGER sneaky AFTER INSERT ON MSysObjects BEGIN SELECT 1; END",
      "ALTER TABLE MSysObjects ADD COLUMN x INTEGER",
      "CREATE TEMP TABLE MSysObjects (Name TEXT)",
  };
  for (const char* sql : writes) {
    SCOPED_TRACE(sql);
    Status refused = connection.Exec(sql);
    EXPECT_EQ(refused.description(), "The catalog tables cannot be changed.");
  }
  // The catalog tables kept as views of the designs take no write at all.
  for (const char* sql : {"UPDATE \"MSysCounters\" SET NextValue = 1", "DELETE FROM MSysIndexes"}) {
    SCOPED_TRACE(sql);
    EXPECT_FALSE(connection.Exec(sql).ok());
  }
  EXPECT_TRUE(connection.Exec("SELECT count(*) FROM MSysObjects").ok());
  sqlite::CatalogWriteScope scope(connection);
  EXPECT_TRUE(connection.Exec("UPDATE MSysProperties SET Value = Value").ok());
}

}  // namespace
}  // namespace engine::catalog
