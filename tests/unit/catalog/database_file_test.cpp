// The life of a database file: creating, the refusals of Open, locks,
// write protection, and a clean close.
#include "engine/database_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/catalog/catalog_store.h"
#include "engine/database.h"
#include "support/file_bytes.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "support/test_database.h"

namespace engine {
namespace {

using kelvra_test::kLocale;
using kelvra_test::ReadBytes;
using kelvra_test::TempFolder;
namespace fs = std::filesystem;

bool HasSideFiles(const std::string& path) {
  return fs::exists(path + "-wal") || fs::exists(path + "-shm") || fs::exists(path + "-journal");
}

// Runs SQL on a plain SQLite connection (no engine) to build odd files.
void RawExec(const std::string& path, const std::string& sql) {
  EXPECT_EQ(kelvra_test::SqliteExec(path, sql), "") << sql;
}

std::string MakeDatabase(const TempFolder& folder, const std::string& name) {
  std::string path = folder.File(name);
  auto made = Database::Create(path, kLocale);
  EXPECT_TRUE(made.ok()) << made.status().description();
  return path;
}

TEST(DatabaseFileTest, CreateMakesOurCatalogAndCloseLeavesNoSideFiles) {
  TempFolder folder;
  std::string path = folder.File("new.mdb");
  {
    auto made = Database::Create(path, kLocale);
    ASSERT_TRUE(made.ok()) << made.status().description();
    EXPECT_FALSE((*made)->IsReadOnly());
    EXPECT_EQ((*made)->catalog().locale, kLocale);
    const catalog::Table* objects = (*made)->catalog().FindTable("msysobjects");
    ASSERT_NE(objects, nullptr);
    EXPECT_TRUE(objects->system);
    EXPECT_EQ(objects->columns.size(), 11u);  // with the design of a table
  }
  EXPECT_FALSE(HasSideFiles(path));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT (SELECT application_id FROM pragma_application_id), "
                               "(SELECT user_version FROM pragma_user_version), "
                               "(SELECT count(*) FROM MSysObjects WHERE Type = 1 AND Flags <> 0), "
                               "(SELECT count(*) FROM MSysObjects WHERE Flags = 0)",
                               -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(statement, 0), catalog::kApplicationId);
  EXPECT_EQ(sqlite3_column_int(statement, 1), catalog::kCatalogVersion);
  EXPECT_EQ(sqlite3_column_int(statement, 2), 10);  // the catalog tables, listed as system tables
  EXPECT_EQ(sqlite3_column_int(statement, 3), 0);   // no object of the user's yet
  sqlite3_finalize(statement);
  sqlite3_close(db);

  auto reopened = Database::Open(path);
  ASSERT_TRUE(reopened.ok()) << reopened.status().description();
  EXPECT_EQ((*reopened)->catalog().locale, kLocale);
}

TEST(DatabaseFileTest, CreateRefusesAnExistingPathAndRemovesStaleSideFiles) {
  TempFolder folder;
  std::string existing = folder.Write("old.mdb", "keep me");
  auto refused = Database::Create(existing, kLocale);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.status().description(),
            "The file '" + existing + "' already exists; a new database is not made over it.");
  EXPECT_EQ(ReadBytes(existing), "keep me");

  // Side files that a dead process left must never be replayed into the new file.
  std::string path = folder.File("fresh.mdb");
  folder.Write("fresh.mdb-wal", std::string(4096, 'x'));
  folder.Write("fresh.mdb-journal", std::string(512, 'y'));
  folder.Write("fresh.mdb-shm", std::string(100, 'z'));
  auto made = Database::Create(path, kLocale);
  ASSERT_TRUE(made.ok()) << made.status().description();
  EXPECT_TRUE((*made)->TableExists("MSysObjects"));
  ASSERT_TRUE((*made)->Close().ok());
  EXPECT_FALSE(HasSideFiles(path));
}

TEST(DatabaseFileTest, OpenRefusesWhatIsNotOneOfOurFiles) {
  TempFolder folder;
  const std::string genuine = kelvra_test::GenuineSamples().string();
  std::string notOurs = folder.File("plain.sqlite");
  RawExec(notOurs, "CREATE TABLE t (a)");
  std::string newer = MakeDatabase(folder, "newer.mdb");
  RawExec(newer, "PRAGMA user_version = " + std::to_string(catalog::kCatalogVersion + 1));
  std::string truncated = MakeDatabase(folder, "truncated.mdb");
  RawExec(truncated,
          "PRAGMA journal_mode = DELETE; CREATE TABLE pad (x); "
          "INSERT INTO pad VALUES (zeroblob(20000))");
  const std::string header = ReadBytes(truncated).substr(0, 100);
  const auto pages = (static_cast<unsigned char>(header[30]) << 8) |
                     static_cast<unsigned char>(header[31]);  // the page count, big-endian
  fs::resize_file(truncated, 8192);
  std::string folderPath = folder.File("sub.mdb");
  fs::create_directory(folderPath);

  struct Case {
    std::string path;
    std::string description;
  } cases[] = {
      {folder.File("missing.mdb"),
       "The database file '" + folder.File("missing.mdb") + "' does not exist."},
      {folderPath, "'" + folderPath + "' is a folder, not a database file."},
      {folder.Write("empty.mdb", ""),
       "The file '" + folder.File("empty.mdb") + "' is empty; it is not a database file."},
      {folder.Write("text.mdb", "CREATE TABLE t (a LONG);\n"),
       "The file '" + folder.File("text.mdb") + "' is not a database file."},
      {notOurs, "The file '" + notOurs +
                    "' is a SQLite database without the catalog of this program; it is not a "
                    "database file of ours."},
      {genuine + "/password.mdb",
       "'" + genuine +
           "/password.mdb' is a Jet 4 file with a database password; Kelvra does not open "
           "password-protected files. Remove the password in Access first."},
      {newer, "The database file '" + newer + "' has catalog version " +
                  std::to_string(catalog::kCatalogVersion + 1) + ", newer than version " +
                  std::to_string(catalog::kCatalogVersion) + " that this program reads."},
      {truncated, "The database file '" + truncated + "' is damaged: it holds 2 of its " +
                      std::to_string(pages) + " pages (it was cut short)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool existed = fs::exists(c.path) && fs::is_regular_file(c.path);
    std::string before = existed ? ReadBytes(c.path) : "";
    auto opened = Database::Open(c.path);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.status().description(), c.description);
    EXPECT_FALSE(HasSideFiles(c.path));
    if (existed) {
      EXPECT_EQ(ReadBytes(c.path), before) << "a refused file was written";
    }
  }
  EXPECT_FALSE(fs::exists(folder.File("missing.mdb"))) << "Open created a file";
}

TEST(DatabaseFileTest, ADamagedPageIsReportedAsDamage) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "damaged.mdb");
  // Overwrite the first page after the header: the schema can no longer be read.
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 4096u);
  for (std::size_t i = 100; i < 4096; ++i) bytes[i] = '\x5a';
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  auto opened = Database::Open(path);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.status().code(), StatusCode::fileError);
  EXPECT_NE(opened.status().description().find("'" + path + "' is damaged"), std::string::npos)
      << opened.status().description();
}

// A table rebuilt past the engine with its fields in another order: an
// INSERT ... SELECT of every field still stores each by name.
TEST(DatabaseFileTest, ACopyIntoATableRebuiltInAnotherOrderStoresEachFieldByName) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "reordered.mdb");
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    for (const char* sql : {"CREATE TABLE a (x LONG, y LONG)", "CREATE TABLE b (x LONG, y LONG)",
                            "INSERT INTO a VALUES (1, 2)"}) {
      ASSERT_TRUE((*opened)->Execute(sql).ok()) << sql;
    }
  }
  RawExec(path,
          "CREATE TABLE tmp (\"y\" INTEGER, \"x\" INTEGER) STRICT; DROP TABLE b; "
          "ALTER TABLE tmp RENAME TO b");
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    auto copied = (*opened)->Execute("INSERT INTO b SELECT * FROM a");
    ASSERT_TRUE(copied.ok()) << copied.status().description();
    EXPECT_EQ(*copied, 1);
  }
  EXPECT_EQ(kelvra_test::SqliteRows(path, "SELECT x, y FROM b"), "1|2\n");
}

// A table's design that another program broke: the open fails, naming the
// file and the table, and writes nothing.
TEST(DatabaseFileTest, ADamagedDesignIsReportedAsDamage) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "design.mdb");
  {
    auto opened = Database::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.status().description();
    ASSERT_TRUE((*opened)->Execute("CREATE TABLE Orders (Id LONG, Note TEXT(10))").ok());
  }
  RawExec(path, "UPDATE MSysObjects SET Design = substr(Design, 1, 30) WHERE Name = 'Orders'");
  const std::string before = ReadBytes(path);
  auto opened = Database::Open(path);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.status().description(),
            "The database file '" + path +
                "' is damaged: its catalog cannot be read (The catalog describes table 'Orders' "
                "in a form this program cannot read.).");
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(DatabaseFileTest, AFileLockedByAnotherWriterIsReportedAsLocked) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "locked.mdb");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(other, "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
      SQLITE_OK);
  OpenOptions options;
  options.busyTimeoutMs = 100;
  auto refused = OpenDatabaseFile(path, options);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.status().code(), StatusCode::busy);
  EXPECT_EQ(refused.status().description(),
            "The database file '" + path + "' is locked by another process.");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);

  // Locked after it was opened: the statement waits, then says so and runs not.
  auto opened = Database::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.status().description();
  sqlite3_busy_timeout((*opened)->connection().handle(), 100);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto executed = (*opened)->Execute("DROP TABLE t");
  EXPECT_EQ(executed.status().code(), StatusCode::busy);
  EXPECT_EQ(
      executed.status().description(),
      "The database file '" + path + "' is locked by another process; the statement was not run.");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ((*opened)->Execute("DROP TABLE t").status().description(), "Table 't' does not exist.");
}

TEST(DatabaseFileTest, AReadOnlyDatabaseRefusesChangesButAnswersLookups) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "ro.mdb");
  std::string before = ReadBytes(path);
  auto opened = Database::Open(path, /*readOnly=*/true);
  ASSERT_TRUE(opened.ok()) << opened.status().description();
  Database& database = **opened;
  EXPECT_TRUE(database.IsReadOnly());
  EXPECT_TRUE(database.TableExists("MSysObjects"));
  const std::string refusal = "The database '" + path + "' is read-only; it cannot be changed.";
  auto executed = database.Execute("DROP TABLE t");
  ASSERT_FALSE(executed.ok());
  EXPECT_EQ(executed.status().code(), StatusCode::readOnly);
  EXPECT_EQ(executed.status().description(), refusal);
  EXPECT_EQ(database.DeleteQuery("q").description(), refusal);
  ASSERT_TRUE(database.Close().ok());
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(HasSideFiles(path));
}

// Opens `path` and answers 0 when it is read-only and refuses a change with
// the read-only description; prints what went wrong otherwise.
int ExpectReadOnly(const std::string& path) {
  auto opened = Database::Open(path);
  if (!opened.ok()) {
    std::printf("open failed: %s\n", opened.status().description().c_str());
    return 1;
  }
  if (!(*opened)->IsReadOnly()) return 2;
  if ((*opened)->Execute("DROP TABLE t").status().code() != StatusCode::readOnly) return 3;
  if (!(*opened)->TableExists("MSysObjects")) return 4;
  return 0;
}

// Root writes through permissions, so as root the check runs in a child
// process that has become the unprivileged user nobody.
int RunUnprivileged(const TempFolder& folder, const std::string& path) {
  if (geteuid() != 0) return ExpectReadOnly(path);
  constexpr uid_t kNobody = 65534;
  if (chown(folder.path().c_str(), kNobody, kNobody) != 0 ||
      chown(path.c_str(), kNobody, kNobody) != 0) {
    return 10;
  }
  pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(11);
    std::fflush(stdout);
    _exit(ExpectReadOnly(path));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 12;
}

TEST(DatabaseFileTest, AWriteProtectedFileOrFolderOpensReadOnly) {
  TempFolder folder;
  std::string path = MakeDatabase(folder, "protected.mdb");
  const std::string before = ReadBytes(path);
  // The file write-protected in a writable folder.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(RunUnprivileged(folder, path), 0);
  // The folder write-protected too: no journal can be made beside the file.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(RunUnprivileged(folder, path), 0);
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(HasSideFiles(path));
}

}  // namespace
}  // namespace engine
