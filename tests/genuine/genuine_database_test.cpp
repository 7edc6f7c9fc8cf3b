// Genuine Jet and ACE files through the engine's API: every sample opens
// and each of its tables holds the rows the reader gives; saved queries run
// as stored queries; tables are copied into the working copy when first
// used, and the copy has no name in the file system; a statement that
// fails leaves the copies usable; every change to a genuine file is
// refused; notices are told once per file. The console side (messages,
// the handlers' checks, .accdb names, damaged files) is in the golden
// cases of tests/scripts/genuine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/genuine/genuine_reader.h"
#include "engine/genuine_change_refusal.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "support/test_database.h"

namespace {

namespace fs = std::filesystem;
using engine::Database;
using engine::NoticeKind;
using engine::Status;
using kelvra_test::ReadBytes;
using kelvra_test::Rows;
using kelvra_test::TempFolder;

std::unique_ptr<Database> OpenOk(const std::string& path) {
  auto opened = Database::Open(path);
  EXPECT_TRUE(opened.ok()) << opened.status().description();
  return opened.ok() ? std::move(opened).value() : nullptr;
}

// The names of the SQLite tables of `schema` that hold a genuine table's
// rows (every table but the catalog's), sorted, joined by ','.
std::string CopiedTables(Database& database, const std::string& schema = "main") {
  auto list = database.connection().PrepareUncached(
      "SELECT name FROM \"" + schema +
      "\".sqlite_schema WHERE type = 'table' AND name NOT LIKE 'MSys%' ORDER BY name");
  std::string names;
  while (list.ok() && list->Step()) names += (names.empty() ? "" : ",") + list->Text(0);
  return names;
}

// The samples: the fixtures, and the three of unknown terms in ../shared.
std::vector<fs::path> Samples() {
  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(kelvra_test::GenuineSamples())) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".mdb" || extension == ".accdb") samples.push_back(entry.path());
  }
  for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb", "ASampleDatabase.accdb"}) {
    samples.push_back(kelvra_test::SharedGenuineSample(name));
  }
  std::sort(samples.begin(), samples.end());
  return samples;
}

// Each sample opens through the engine (the one with a database password is
// refused, saying so) and each user table counts the rows the reader hands
// out; the file is left as it was.
TEST(GenuineDatabase, EverySampleOpensAndEachTableHoldsTheReadersRows) {
  int opened = 0;
  for (const fs::path& sample : Samples()) {
    SCOPED_TRACE(sample.filename().string());
    if (const std::string missing = kelvra_test::MissingSharedFile(sample); !missing.empty()) {
      std::cout << "skipped: " << missing << "\n";
      continue;
    }
    const std::string before = ReadBytes(sample);
    auto database = Database::Open(sample.string());
    if (sample.filename() == "password.mdb") {
      ASSERT_FALSE(database.ok());
      EXPECT_NE(database.status().description().find("with a database password"),
                std::string::npos);
      continue;
    }
    ASSERT_TRUE(database.ok()) << database.status().description();
    ++opened;
    engine::genuine::ReaderOptions options;
    if (sample.filename() == "charsetGBK.mdb") options.jet3CodePage = "GBK";
    auto reader = engine::genuine::GenuineReader::Open(sample.string(), options);
    ASSERT_TRUE(reader.ok()) << reader.status().description();
    // Only Jet 4 files are written back.
    if ((*reader)->schema().version != engine::genuine::FileVersion::jet4) {
      EXPECT_TRUE((*database)->IsReadOnly());
    }
    for (const auto& table : (*reader)->schema().tables) {
      SCOPED_TRACE(table.name);
      long rows = 0;
      ASSERT_TRUE((*reader)
                      ->ForEachRow(table,
                                   [&](const engine::genuine::Row&) {
                                     ++rows;
                                     return Status::Ok();
                                   })
                      .ok());
      EXPECT_TRUE((*database)->TableExists(table.name));
      EXPECT_EQ(Rows(**database, "SELECT Count(*) FROM [" + table.name + "]"),
                std::to_string(rows));
    }
    ASSERT_TRUE((*database)->Close().ok());
    EXPECT_EQ(ReadBytes(sample), before) << "the genuine file was written";
  }
  EXPECT_GE(opened, 32);
}

// Every saved query that our parser takes is a stored query; those that are
// SELECT, UNION or crosstab queries open as tables, except the few listed,
// whose description tells why (their data or their Jet SQL, not the copy).
TEST(GenuineDatabase, SavedQueriesRunAsStoredQueries) {
  const std::map<std::string, std::string> cannot = {
      {"UnionQuery", "Unknown field name 'Table1.col1'."},  // no FROM in the sample
      {"CrosstabQuery", "The aggregate function 'Avg'"},    // Avg in WHERE in the sample
      {"queryWithParameters", "needs values for its parameters"},
      {"SelectTimeValueUsingParameter", "needs values for its parameters"},
      {"Z", "Unknown field name 'a'."},  // a parameter never declared
      {"Z qq", "Unknown field name 'Enter the country: Example: 'USA''."},
      {"tq", "Unknown field name 'ciccia'."},
      {"Employee Sales by Country", "needs values for its parameters"},
      {"Sales by Year", "needs values for its parameters"},
      {"Invoices Filter", "Unknown field name 'Forms.Orders.OrderID'."},  // a form's field
  };
  int ran = 0;
  for (const fs::path& sample : Samples()) {
    if (!kelvra_test::MissingSharedFile(sample).empty() || sample.filename() == "password.mdb") {
      continue;
    }
    auto reader = engine::genuine::GenuineReader::Open(sample.string(), {});
    ASSERT_TRUE(reader.ok()) << reader.status().description();
    auto database = OpenOk(sample.string());
    ASSERT_TRUE(database);
    for (const auto& query : (*reader)->schema().queries) {
      using engine::genuine::QueryKind;
      if (query.kind != QueryKind::select && query.kind != QueryKind::unionQuery &&
          query.kind != QueryKind::crosstab) {
        continue;
      }
      SCOPED_TRACE(sample.filename().string() + ": " + query.name + ": " + query.sql);
      EXPECT_TRUE(database->QueryExists(query.name));
      const std::string rows = Rows(*database, "SELECT * FROM [" + query.name + "]");
      const auto known = cannot.find(query.name);
      if (known == cannot.end()) {
        EXPECT_EQ(rows.rfind("error: ", 0), std::string::npos) << rows;
        ++ran;
      } else {
        EXPECT_NE(rows.find(known->second), std::string::npos) << rows;
      }
    }
  }
  EXPECT_GE(ran, 6);  // the fixtures alone; Northwind adds its own
}

// Opening reads the catalog only: a table's rows are copied by the first
// statement that uses it, once.
TEST(GenuineDatabase, TablesAreCopiedWhenFirstUsed) {
  auto database = OpenOk(kelvra_test::GenuineSample("indexTestV2000.mdb").string());
  ASSERT_TRUE(database);
  EXPECT_EQ(CopiedTables(*database), "");
  EXPECT_EQ(Rows(*database, "SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0"),
            "Table1;Table2;Table3");
  EXPECT_EQ(CopiedTables(*database), "");
  EXPECT_EQ(Rows(*database, "SELECT data FROM Table2 ORDER BY id"), "foo0;foo1;foo2");
  EXPECT_EQ(CopiedTables(*database), "Table2");
  EXPECT_EQ(
      Rows(*database, "SELECT Count(*) FROM Table2 WHERE id IN (SELECT otherfk1 FROM Table1)"),
      "3");
  EXPECT_EQ(CopiedTables(*database), "Table1,Table2");
  EXPECT_EQ(Rows(*database, "SELECT Count(*) FROM Table2"), "3");
}

// SQLite makes the working copy's pages and journal as files in the
// temporary folder (named etilqs_...) and unlinks them at once: while the
// copy is open, and large enough to leave memory, its files are open only as
// unnamed ones, so a killed run can leave nothing behind.
TEST(GenuineDatabase, TheWorkingCopyHasNoNameInTheFileSystem) {
  auto unnamedFiles = [] {
    int unnamed = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::string target = fs::read_symlink(fd.path(), error).string();
      if (target.find("/etilqs_") == std::string::npos) continue;
      EXPECT_NE(target.find(" (deleted)"), std::string::npos) << target;
      EXPECT_FALSE(fs::exists(target.substr(0, target.find(" (deleted)")))) << target;
      ++unnamed;
    }
    return unnamed;
  };
  auto database = OpenOk(kelvra_test::GenuineSample("testIndexCodesV1997.mdb").string());
  ASSERT_TRUE(database);
  // A cache of a few pages, so that the copy's pages go to its file.
  ASSERT_TRUE(database->connection().Exec("PRAGMA cache_size = 2").ok());
  std::istringstream tables(
      Rows(*database, "SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0"));
  for (std::string table; std::getline(tables, table, ';');) {
    EXPECT_EQ(Rows(*database, "SELECT Count(*) >= 0 FROM [" + table + "]"), "-1") << table;
  }
  EXPECT_GE(unnamedFiles(), 1) << "the copy never left memory; the test proves nothing";
}

class GenuineInFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    legacy_ = folder_.File("legacy.mdb");
    fs::copy_file(kelvra_test::GenuineSample("indexTestV2000.mdb"), legacy_);
    before_ = ReadBytes(legacy_);
    database_ = kelvra_test::CreateDatabase(folder_.File("ours.mdb"));
    ASSERT_TRUE(database_);
  }
  void TearDown() override { EXPECT_EQ(ReadBytes(legacy_), before_) << "the genuine file changed"; }
  std::string In() const { return " IN \"" + legacy_ + "\""; }

  TempFolder folder_;
  std::string legacy_;
  std::string before_;
  std::unique_ptr<Database> database_;
};

// The first statement that names the file, and the one that copies a table
// of it, may fail and be rolled back; the copy's catalog and tables are then
// made again by the next statement, never found half there.
TEST_F(GenuineInFileTest, AStatementThatFailsLeavesTheCopyUsable) {
  kelvra_test::Exec(*database_,
                    "CREATE TABLE Parents (id LONG CONSTRAINT pk PRIMARY KEY, data TEXT(10))");
  kelvra_test::Exec(*database_, "INSERT INTO Parents VALUES (1, \"mine\")");
  // Table2 holds id 1 too: the key refuses it, and the statement is undone.
  auto failed = database_->Execute("INSERT INTO Parents SELECT * FROM Table2" + In());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(Rows(*database_, "SELECT Count(*) FROM Table2" + In()), "3");
  EXPECT_EQ(Rows(*database_, "SELECT Name FROM MSysObjects" + In() + " WHERE Type = 8"),
            "Table2Table1;Table3Table1");
  EXPECT_EQ(database_->Execute("INSERT INTO Parents SELECT * FROM Table2" + In() + " WHERE id <> 1")
                .value(),
            2);
  EXPECT_EQ(Rows(*database_, "SELECT data FROM Parents ORDER BY id"), "foo0;mine;foo2");
}

// Every statement that would change a genuine file named by IN "file"
// fails with the same description; a refused UPDATE or DELETE of a table of
// the file copies nothing first. The database's own file changes only in its
// working copy until Save.
TEST_F(GenuineInFileTest, ChangesAreRefused) {
  kelvra_test::Exec(*database_, "CREATE TABLE Mine (id LONG, data TEXT(10))");
  kelvra_test::Exec(*database_, "INSERT INTO Mine VALUES (1, \"x\")");
  const std::string refused = "'" + legacy_ +
                              "' is a Jet 4 file named with IN; Kelvra changes a genuine file "
                              "only when it is the database that the script runs against.";
  for (const std::string& sql : {
           "UPDATE Table2" + In() + " SET data = \"y\"",
           "DELETE FROM Table2" + In(),
           "DELETE FROM Table2" + In() + " WHERE id = 1",
           "INSERT INTO Table2" + In() + " VALUES (7, \"z\")",
       }) {
    SCOPED_TRACE(sql);
    auto done = database_->Execute(sql);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.status().code(), engine::StatusCode::readOnly);
    EXPECT_EQ(done.status().description(), refused);
  }
  EXPECT_EQ(CopiedTables(*database_, "jetcopy1"), "");
  // A change that reaches the file's table through a join.
  auto joined = database_->Execute("UPDATE Mine INNER JOIN Table2" + In() +
                                   " ON Mine.id = Table2.id SET Table2.data = Mine.data");
  ASSERT_FALSE(joined.ok());
  EXPECT_EQ(joined.status().description(), refused);
  EXPECT_EQ(Rows(*database_, "SELECT data FROM Table2" + In() + " WHERE id = 1"), "foo1");
  auto itself = OpenOk(legacy_);
  ASSERT_TRUE(itself);
  // The same file as the database itself: named with IN too, it is the
  // database's own copy that changes.
  const std::string before = ReadBytes(legacy_);
  EXPECT_EQ(itself->Execute("INSERT INTO Table2 VALUES (7, \"z\")").value(), 1);
  EXPECT_EQ(itself->Execute("INSERT INTO Table2 IN \"" + legacy_ + "\" VALUES (8, \"z\")").value(),
            1);
  EXPECT_EQ(Rows(*itself, "SELECT Count(*) FROM Table2"), "5");
  EXPECT_TRUE(itself->CreateQuery("q", "SELECT * FROM Table2").ok());
  EXPECT_EQ(ReadBytes(legacy_), before);
}

// Notices: one per field not read, for the database at Open and for a file
// of IN "file" at the first statement that names it, never twice.
TEST(GenuineDatabase, NoticesAreToldOncePerFile) {
  const std::string complex = kelvra_test::GenuineSample("complexDataTestV2007.accdb").string();
  auto database = OpenOk(complex);
  ASSERT_TRUE(database);
  auto notices = database->TakeNotices();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[2].kind, NoticeKind::fieldNotRead);
  EXPECT_EQ(notices[2].file, complex);
  EXPECT_EQ(notices[2].object, "Table1.attach-data");
  EXPECT_TRUE(database->TakeNotices().empty());
  const std::string queries = kelvra_test::GenuineSample("queryTestV2000.mdb").string();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Rows(*database, "SELECT Count(*) FROM Table1 IN \"" + queries + "\""), "0");
    notices = database->TakeNotices();
    if (i == 1) {
      EXPECT_TRUE(notices.empty());
      continue;
    }
    // The parameter query that updates is Jet SQL the engine reads; only
    // the pass-through query is not.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, NoticeKind::queryNotAvailable);
    EXPECT_EQ(notices[0].object, "PassthroughQuery");
    EXPECT_EQ(notices[0].description,
              "The saved query 'PassthroughQuery' in '" + queries +
                  "' cannot be used: it is a pass-through query, whose SQL is for another "
                  "database server.");
  }
}

}  // namespace

// A genuine file that another program changed while a run changed its copy
// is not saved over, which would lose the other program's change; an
// unchanged one is.
TEST(GenuineSave, AFileChangedByAnotherProgramMeanwhileIsNotSavedOver) {
  kelvra_test::TempFolder folder;
  const std::string file = folder.File("legacy.mdb");
  fs::copy_file(kelvra_test::GenuineSample("indexTestV2000.mdb"), file);
  for (bool changedMeanwhile : {true, false}) {
    SCOPED_TRACE(changedMeanwhile ? "changed meanwhile" : "unchanged");
    auto database = Database::Open(file);
    ASSERT_TRUE(database.ok()) << database.status().description();
    ASSERT_EQ((*database)->Execute("INSERT INTO Table2 VALUES (7, \"z\")").value(), 1);
    std::string other = ReadBytes(file);
    if (changedMeanwhile) {
      other.back() = static_cast<char>(other.back() ^ 1);
      kelvra_test::WriteBytes(file, other);
      fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }
    const Status saved = (*database)->Save();
    if (changedMeanwhile) {
      ASSERT_FALSE(saved.ok());
      EXPECT_NE(saved.description().find("was changed or replaced by another program"),
                std::string::npos)
          << saved.description();
      EXPECT_EQ(ReadBytes(file), other);
    } else {
      ASSERT_TRUE(saved.ok()) << saved.description();
      EXPECT_NE(ReadBytes(file), other);
    }
  }
}

// What keeps a genuine file read-only, as the refusal of every change names
// it: the version (and the versions Kelvra writes), or the first three
// things it holds that the Jet 4 writer cannot carry.
TEST(GenuineChangeRefusal, NamesWhyTheFileStaysReadOnly) {
  using engine::genuine::FileVersion;
  kelvra_test::TempFolder folder;
  const std::string path = folder.Write("x.mdb", "");
  auto schemaOf = [](FileVersion version) {
    engine::genuine::Schema schema;
    schema.version = version;
    return schema;
  };
  engine::genuine::Schema objects = schemaOf(FileVersion::jet4);
  objects.otherObjects = {{"Orders Form", "a form"},
                          {"Sales", "a report"},
                          {"Startup", "a macro"},
                          {"Tools", "a module"}};
  engine::genuine::Schema linked = schemaOf(FileVersion::jet4);
  linked.otherObjects = {{"Remote", "a linked table (Orders in back.mdb)"}};
  engine::genuine::Schema unread = schemaOf(FileVersion::jet4);
  unread.tables.push_back({});
  unread.tables[0].name = "t";
  unread.tables[0].columns.push_back({});
  unread.tables[0].columns[0].name = "pic";
  unread.tables[0].columns[0].notRead = "an attachment field";
  const std::string readOnly = "; Kelvra reads the file but does not change it.";
  const struct {
    const char* name;
    engine::genuine::Schema schema;
    std::string refusal;  // "" for none
  } cases[] = {
      {"Jet 3", schemaOf(FileVersion::jet3),
       "'" + path +
           "' is a Jet 3 file (Access 97); Kelvra reads it but writes only Jet 4 files (Access "
           "2000 to 2003), so it does not change it."},
      {"ACE 12", schemaOf(FileVersion::ace12),
       "'" + path +
           "' is an ACE 12 file (Access 2007 or later); Kelvra reads it but writes only Jet 4 "
           "files (Access 2000 to 2003), so it does not change it."},
      {"forms and more", objects,
       "'" + path +
           "' holds what Kelvra cannot write back: 'Orders Form' (a form), 'Sales' (a report), "
           "'Startup' (a macro) and 1 more" +
           readOnly},
      {"a linked table", linked,
       "'" + path +
           "' holds what Kelvra cannot write back: 'Remote' (a linked table (Orders in "
           "back.mdb))" +
           readOnly},
      {"a field not read", unread,
       "'" + path +
           "' holds what Kelvra cannot write back: 't.pic' (a field whose values Kelvra does not "
           "read)" +
           readOnly},
      {"only what the writer carries", schemaOf(FileVersion::jet4), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Status refusal = engine::GenuineChangeRefusal(path, c.schema);
    EXPECT_EQ(refusal.ok() ? "" : refusal.description(), c.refusal);
    EXPECT_EQ(refusal.code(), c.refusal.empty() ? refusal.code() : engine::StatusCode::readOnly);
  }
}
