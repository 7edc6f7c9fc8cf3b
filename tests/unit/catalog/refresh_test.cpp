// Database::Refresh, which stands for closing and opening the file again
// after a schema statement: what a later lookup or query sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/database.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace engine {
namespace {

using kelvra_test::CreateDatabase;
using kelvra_test::Exec;
using kelvra_test::TempFolder;

std::int64_t Identity(Database& database) {
  auto cursor = database.OpenQuery("SELECT @@IDENTITY");
  EXPECT_TRUE(cursor.ok()) << cursor.status().description();
  return cursor.ok() ? (*cursor)->FieldValue(0).AsInteger() : -1;
}

class RefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database = CreateDatabase(path);
    ASSERT_NE(database, nullptr);
  }

  TempFolder folder;
  std::string path = folder.File("refresh.mdb");
  std::unique_ptr<Database> database;
};

TEST_F(RefreshTest, SeesTheSchemaChangesOfAnotherConnection) {
  Exec(*database, "CREATE TABLE mine (a LONG)");
  auto other = Database::Open(path);
  ASSERT_TRUE(other.ok()) << other.status().description();
  Exec(**other, "CREATE TABLE theirs (a LONG CONSTRAINT pk PRIMARY KEY)");
  Exec(**other, "CREATE INDEX ix ON mine (a)");
  ASSERT_TRUE(database->Refresh().ok());
  EXPECT_TRUE(database->TableExists("theirs"));
  EXPECT_TRUE(database->IndexExists("ix"));
  Exec(*database, "INSERT INTO theirs VALUES (1)");

  Exec(**other, "DROP TABLE theirs");
  ASSERT_TRUE(database->Refresh().ok());
  EXPECT_FALSE(database->TableExists("theirs"));
  EXPECT_TRUE(database->TableExists("mine"));
}

TEST_F(RefreshTest, StartsIdentityAgainOutsideTheRunTransactionOnly) {
  Exec(*database, "CREATE TABLE t (id COUNTER, a LONG)");
  Exec(*database, "INSERT INTO t (a) VALUES (1)");
  EXPECT_EQ(Identity(*database), 1);
  ASSERT_TRUE(database->Refresh().ok());
  EXPECT_EQ(Identity(*database), 0);

  ASSERT_TRUE(database->BeginRunTransaction().ok());
  Exec(*database, "INSERT INTO t (a) VALUES (2)");
  ASSERT_TRUE(database->Refresh().ok());
  EXPECT_EQ(Identity(*database), 2);
  ASSERT_TRUE(database->EndRunTransaction(true).ok());
}

// A schema statement writes the table's whole design, so it must start from
// what the file holds under its write lock, not from what this connection
// last read: another connection's change in between stays in the file.
TEST_F(RefreshTest, ASchemaStatementKeepsAChangeAnotherConnectionMadeSinceTheLastRead) {
  Exec(*database, "CREATE TABLE t (a LONG)");
  auto other = Database::Open(path);
  ASSERT_TRUE(other.ok()) << other.status().description();
  Exec(**other, "ALTER TABLE t ADD COLUMN b TEXT(10)");
  Exec(*database, "CREATE INDEX ix ON t (a)");
  ASSERT_TRUE(database->Close().ok());

  auto reopened = Database::Open(path);
  ASSERT_TRUE(reopened.ok()) << reopened.status().description();
  Exec(**reopened, "INSERT INTO t (a, b) VALUES (1, \"x\")");
  auto cursor = (*reopened)->OpenQuery("SELECT b FROM t");
  ASSERT_TRUE(cursor.ok()) << cursor.status().description();
  EXPECT_EQ((*cursor)->FieldValue(0).AsText(), "x");
  EXPECT_TRUE((*reopened)->IndexExists("ix"));
}

TEST_F(RefreshTest, FailsWhenTheDatabaseIsClosed) {
  ASSERT_TRUE(database->Close().ok());
  EXPECT_FALSE(database->Refresh().ok());
}

}  // namespace
}  // namespace engine
