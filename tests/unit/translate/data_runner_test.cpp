// The data statements through the engine's API where a .test file cannot
// look: the prepared statements they leave on the connection, the COUNTER
// numbering across a close and reopen, a read-only database, and a NUL in a
// CHECK constraint's text.
#include "engine/exec/data_runner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace engine {
namespace {

using kelvra_test::CreateDatabase;
using kelvra_test::Exec;
using kelvra_test::TempFolder;

int PreparedStatements(Database& database) {
  int count = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(database.connection().handle(), nullptr); s != nullptr;
       s = sqlite3_next_stmt(database.connection().handle(), s)) {
    ++count;
  }
  return count;
}

// The first field of every row, as text ("1,2,3").
std::string Column(Database& database, const std::string& sql) {
  auto cursor = database.OpenQuery(sql);
  EXPECT_TRUE(cursor.ok()) << sql << ": " << cursor.status().description();
  if (!cursor.ok()) return "";
  std::string listed;
  for (; !(*cursor)->IsEof(); (void)(*cursor)->MoveNext()) {
    if (!listed.empty()) listed += ',';
    const Value& value = (*cursor)->FieldValue(0);
    listed += value.IsNull() ? "Null" : std::to_string(value.AsInteger());
  }
  return listed;
}

TEST(DataRunnerTest, InsertsOfOneShapeShareOnePreparedStatement) {
  TempFolder folder;
  auto database = CreateDatabase(folder.File("shape.mdb"));
  ASSERT_NE(database, nullptr);
  Exec(*database, "CREATE TABLE t (id COUNTER, name TEXT(50), n LONG, d DOUBLE, w DATETIME)");
  Exec(*database, "INSERT INTO t (name, n, d, w) VALUES (\"a\", 1, 1.5, #1/15/2000#)");
  int afterFirst = PreparedStatements(*database);
  for (int i = 2; i <= 50; ++i) {
    Exec(*database, "INSERT INTO t (name, n, d, w) VALUES (\"name " + std::to_string(i) + "\", " +
                        std::to_string(i) + ", -" + std::to_string(i) + ".25, #2/" +
                        std::to_string(i % 28 + 1) + "/2001#)");
  }
  EXPECT_EQ(PreparedStatements(*database), afterFirst);
  EXPECT_EQ(Column(*database, "SELECT Count(*) FROM t"), "50");
}

TEST(DataRunnerTest, EachStatementAnswersTheRecordsItChanged) {
  TempFolder folder;
  auto database = CreateDatabase(folder.File("counts.mdb"));
  ASSERT_NE(database, nullptr);
  Exec(*database, "CREATE TABLE t (id COUNTER, v LONG)");
  Exec(*database, "CREATE TABLE u (v LONG)");
  struct Case {
    const char* sql;
    std::int64_t affected;
  } cases[] = {
      {"INSERT INTO t (v) VALUES (1)", 1},
      {"INSERT INTO t (v) VALUES (1 + 1)", 1},
      {"INSERT INTO u SELECT v FROM t", 2},
      {"INSERT INTO t (v) SELECT v + 10 AS v FROM u", 2},
      {"INSERT INTO t (v) SELECT v FROM u WHERE v > 100", 0},
      {"UPDATE t SET v = v + 1 WHERE v < 10", 2},
      {"UPDATE t SET v = 0 WHERE v > 100", 0},
      {"UPDATE t INNER JOIN u ON t.v - 1 = u.v SET t.v = u.v", 2},
      {"UPDATE t INNER JOIN u ON t.v = u.v SET t.v = u.v, u.v = t.v", 2},
      {"DELETE t.* FROM t INNER JOIN u ON t.v = u.v WHERE u.v = 1", 1},
      {"DELETE FROM t", 3},
      {"DELETE * FROM u WHERE v = 7", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Exec(*database, c.sql), c.affected);
  }
}

TEST(DataRunnerTest, CounterNumbersAreNeverReusedAcrossDeletesFailuresAndReopen) {
  TempFolder folder;
  std::string path = folder.File("counter.mdb");
  {
    auto database = CreateDatabase(path);
    ASSERT_NE(database, nullptr);
    Exec(*database, "CREATE TABLE t (id COUNTER CONSTRAINT pk PRIMARY KEY, v LONG NOT NULL)");
    Exec(*database, "INSERT INTO t (v) VALUES (1)");
    Exec(*database, "INSERT INTO t (v) VALUES (2)");
    // A refused record takes no number.
    EXPECT_FALSE(database->Execute("INSERT INTO t (v) VALUES (Null)").ok());
    Exec(*database, "DELETE FROM t");
    Exec(*database, "INSERT INTO t (v) VALUES (3)");
    EXPECT_EQ(Column(*database, "SELECT id FROM t"), "3");
    Exec(*database, "INSERT INTO t (id, v) VALUES (10, 4)");
  }
  {
    // After a reopen the numbering continues past the highest number stored.
    auto reopened = Database::Open(path);
    ASSERT_TRUE(reopened.ok()) << reopened.status().description();
    Exec(**reopened, "INSERT INTO t (v) VALUES (5)");
    Exec(**reopened, "DELETE FROM t WHERE id >= 10");
  }
  auto reopened = Database::Open(path);
  ASSERT_TRUE(reopened.ok()) << reopened.status().description();
  Exec(**reopened, "INSERT INTO t (v) VALUES (6)");
  EXPECT_EQ(Column(**reopened, "SELECT id FROM t ORDER BY id"), "3,12");
}

TEST(DataRunnerTest, InsertIntoATableOfAnotherFileNumbersItsRecordsThere) {
  TempFolder folder;
  std::string other = folder.File("other.mdb");
  {
    auto database = CreateDatabase(other);
    ASSERT_NE(database, nullptr);
    Exec(*database, "CREATE TABLE u (id COUNTER, v LONG)");
    Exec(*database, "INSERT INTO u (v) VALUES (1)");
  }
  std::string main = folder.File("main.mdb");
  {
    auto database = CreateDatabase(main);
    ASSERT_NE(database, nullptr);
    Exec(*database, "CREATE TABLE t (v LONG)");
    Exec(*database, "INSERT INTO t VALUES (3)");
    EXPECT_EQ(Exec(*database, "INSERT INTO u IN \"" + other + "\" (v) VALUES (2)"), 1);
  }
  {
    // One statement with IN "file" per session: a file attached inside a
    // statement's transaction stays attached until the next statement.
    auto database = Database::Open(main);
    ASSERT_TRUE(database.ok()) << database.status().description();
    EXPECT_EQ(Exec(**database, "INSERT INTO u IN \"" + other + "\" (v) SELECT v FROM t"), 1);
  }
  {
    auto database = Database::Open(main);
    ASSERT_TRUE(database.ok()) << database.status().description();
    auto refused = (*database)->Execute("DELETE FROM u IN \"" + other + "\"");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.status().description(),
              "The records of table 'u' in another database file cannot be deleted from here: its "
              "COUNTER numbering is kept in that file. Delete them there.");
  }
  auto reopened = Database::Open(other);
  ASSERT_TRUE(reopened.ok()) << reopened.status().description();
  EXPECT_EQ(Column(**reopened, "SELECT id * 10 + v FROM u ORDER BY id"), "11,22,33");
}

// A CHECK constraint whose condition holds a NUL in a string: the trigger
// that keeps it still builds, and a record that breaks it is refused with the
// constraint's description, the NUL written \0.
TEST(DataRunnerTest, ACheckConstraintWithANulInItsTextIsKept) {
  TempFolder folder;
  auto database = CreateDatabase(folder.File("nul.mdb"));
  ASSERT_NE(database, nullptr);
  const std::string check("CREATE TABLE t (a TEXT(5), CHECK (a <> 'x\0y'))", 46);
  auto created = database->Execute(check);
  ASSERT_TRUE(created.ok()) << created.status().description();
  Exec(*database, "INSERT INTO t VALUES ('ok')");
  auto refused = database->Execute("INSERT INTO t VALUES ('x' & Chr(0) & 'y')");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.status().code(), StatusCode::internal);
  EXPECT_EQ(refused.status().description(),
            "One or more values are prohibited by the CHECK constraint 'Check' (a <> 'x\\0y') set "
            "for table 't'.");
  EXPECT_EQ(Column(*database, "SELECT Count(*) FROM t"), "1");
}

TEST(DataRunnerTest, ReadOnlyDatabaseRefusesEveryDataStatement) {
  TempFolder folder;
  std::string path = folder.File("readonly.mdb");
  {
    auto database = CreateDatabase(path);
    ASSERT_NE(database, nullptr);
    Exec(*database, "CREATE TABLE t (a LONG)");
    Exec(*database, "INSERT INTO t VALUES (1)");
  }
  auto database = Database::Open(path, true);
  ASSERT_TRUE(database.ok()) << database.status().description();
  for (const char* sql : {"INSERT INTO t VALUES (2)", "INSERT INTO t SELECT a FROM t",
                          "UPDATE t SET a = 3", "DELETE FROM t"}) {
    SCOPED_TRACE(sql);
    auto refused = (*database)->Execute(sql);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.status().code(), StatusCode::readOnly);
    EXPECT_EQ(refused.status().description(),
              "The database '" + path + "' is read-only; it cannot be changed.");
  }
  EXPECT_EQ(Column(**database, "SELECT a FROM t"), "1");
}

}  // namespace
}  // namespace engine
