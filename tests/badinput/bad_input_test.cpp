// Bad input through the real program: every case must end with a clear
// message on standard output, the right exit status, nothing on standard
// error (no crash, no sanitizer report), and a database that is as it was or
// as the statements that succeeded made it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;  // exit status, or -1 when killed by a signal
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

RunResult RunKelvra(const fs::path& dir, const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(KELVRA_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KELVRA_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(dir / "stdout.txt");
  result.err = ReadFile(dir / "stderr.txt");
  return result;
}

// A value of `table`'s rows, read straight from the SQLite file.
long CountRows(const fs::path& db, const std::string& table) {
  sqlite3* handle = nullptr;
  long count = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      count = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return count;
}

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelvra_bad_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes a database of ours holding table t with `rows` records.
  void MakeDatabase(const std::string& name, int rows) {
    std::string script = "CREATE TABLE t (a LONG, b TEXT(20));\n";
    for (int i = 1; i <= rows; ++i) {
      script += "INSERT INTO t (a, b) VALUES (" + std::to_string(i) + ", \"r\");\n";
    }
    WriteFile(dir_ / "make.sql", script);
    RunResult made = RunKelvra(dir_, {"-c", "make.sql", name});
    ASSERT_EQ(made.status, 0) << made.out;
  }

  void ExpectClean(const RunResult& r) {
    EXPECT_NE(r.status, -1) << "killed by a signal\n" << r.out;
    EXPECT_EQ(r.err, "") << "standard error must stay empty";
  }

  fs::path dir_;
};

struct OpenCase {
  const char* name;
  std::function<void(const fs::path&)> makeDatabase;  // writes d.mdb
  const char* expected;                               // in the message
};

TEST_F(BadInputTest, DatabaseFilesThatCannotBeOpened) {
  const fs::path genuine =
      fs::path(KELVRA_SOURCE_DIR).parent_path() / "shared/testdata/genuine/adox_jet4.mdb";
  const OpenCase cases[] = {
      {"directory", [](const fs::path& d) { fs::create_directory(d); }, "d.mdb"},
      {"empty file", [](const fs::path& d) { WriteFile(d, ""); }, "d.mdb"},
      {"text file", [](const fs::path& d) { WriteFile(d, "just some text\n"); }, "d.mdb"},
      {"genuine Jet 4 file", [&](const fs::path& d) { fs::copy_file(genuine, d); }, "Jet 4"},
  };
  WriteFile(dir_ / "s.sql", "CREATE TABLE x (a LONG);\n");
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "d.mdb");
    c.makeDatabase(dir_ / "d.mdb");
    std::string before = fs::is_regular_file(dir_ / "d.mdb") ? ReadFile(dir_ / "d.mdb") : "";
    RunResult r = RunKelvra(dir_, {"s.sql", "d.mdb"});
    ExpectClean(r);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("No errors"), std::string::npos) << r.out;
    if (fs::is_regular_file(dir_ / "d.mdb")) {
      EXPECT_EQ(ReadFile(dir_ / "d.mdb"), before) << "a file that failed to open was written";
    }
  }
}

TEST_F(BadInputTest, TruncatedDatabaseIsRefused) {
  MakeDatabase("d.mdb", 2000);
  fs::resize_file(dir_ / "d.mdb", fs::file_size(dir_ / "d.mdb") / 2);
  WriteFile(dir_ / "s.sql", "SELECT * FROM t;\n");
  RunResult r = RunKelvra(dir_, {"s.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("No errors"), std::string::npos) << r.out;
}

TEST_F(BadInputTest, LockedDatabaseFailsTheStatementAndSaysSo) {
  MakeDatabase("d.mdb", 1);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "d.mdb").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  WriteFile(dir_ / "s.sql", "INSERT INTO t (a, b) VALUES (2, \"x\");\n");
  RunResult r = RunKelvra(dir_, {"s.sql", "d.mdb"});
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  ExpectClean(r);
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("locked"), std::string::npos) << r.out;
  EXPECT_EQ(CountRows(dir_ / "d.mdb", "t"), 1);
}

TEST_F(BadInputTest, WriteProtectedDatabaseAndFolder) {
  fs::create_directory(dir_ / "ro");
  MakeDatabase("ro/d.mdb", 1);
  // As root, permissions do not stop writes: protect the folder with a
  // read-only bind mount instead.
  bool mounted = false;
  if (geteuid() == 0) {
    mounted = mount((dir_ / "ro").c_str(), (dir_ / "ro").c_str(), nullptr, MS_BIND, nullptr) == 0 &&
              mount(nullptr, (dir_ / "ro").c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) == 0;
    if (!mounted) GTEST_SKIP() << "cannot make a read-only mount";
  } else {
    fs::permissions(dir_ / "ro/d.mdb", fs::perms::owner_read);
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  }
  WriteFile(dir_ / "s.sql", "SELECT a FROM t;\nINSERT INTO t (a, b) VALUES (2, \"x\");\n");
  RunResult r = RunKelvra(dir_, {"s.sql", "ro/d.mdb"});
  if (mounted) umount((dir_ / "ro").c_str());
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  ExpectClean(r);
  EXPECT_EQ(r.status, 1) << r.out;  // the listing works, the insert fails
  EXPECT_NE(r.out.find("read-only"), std::string::npos) << r.out;
  EXPECT_EQ(CountRows(dir_ / "ro/d.mdb", "t"), 1);
}

TEST_F(BadInputTest, ScriptsThatCannotBeRead) {
  fs::create_directory(dir_ / "dir.sql");
  RunResult r = RunKelvra(dir_, {"-c", "dir.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find("Can't open SQL file"), std::string::npos) << r.out;
  r = RunKelvra(dir_, {"-c", "missing.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_EQ(r.status, 255);
}

TEST_F(BadInputTest, GarbageScriptsRunToTheEnd) {
  std::mt19937 random(7);
  std::string binary;
  for (int i = 0; i < 20000; ++i) binary += static_cast<char>(random() % 256);
  const std::pair<const char*, std::string> scripts[] = {
      {"binary", binary},
      {"nul bytes", std::string("CREATE TABLE t (a LONG);\nINSERT INTO t\0 (a) VALUES (1);\n", 51)},
      {"invalid utf-8",
       "CREATE TABLE [n\xff\xfe] (a TEXT(10));\nINSERT INTO [n\xff\xfe] (a) VALUES "
       "(\"\xc3\x28\");\n"
       "SELECT * FROM [n\xff\xfe];\n"},
  };
  for (const auto& [name, text] : scripts) {
    SCOPED_TRACE(name);
    WriteFile(dir_ / "s.sql", text);
    RunResult r = RunKelvra(dir_, {"-c", "s.sql", "d.mdb"});
    ExpectClean(r);
    EXPECT_TRUE(r.out.find(" errors") != std::string::npos ||
                r.out.find("No errors") != std::string::npos)
        << r.out;
  }
}

TEST_F(BadInputTest, HugeLinesAndManyStatementsOnOneLine) {
  std::string line(10 * 1024 * 1024, ' ');
  line += "CREATE TABLE t (a LONG);";
  for (int i = 0; i < 100000; ++i) line += "INSERT INTO t (a) VALUES (" + std::to_string(i) + ");";
  WriteFile(dir_ / "s.sql", line + "\n");
  RunResult r = RunKelvra(dir_, {"-c", "s.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(CountRows(dir_ / "d.mdb", "t"), 100000);
}

TEST_F(BadInputTest, NamesAndValuesWithQuotesBracketsAndSqlWords) {
  WriteFile(dir_ / "s.sql",
            "CREATE TABLE t (a TEXT(40), b LONG);\n"
            "INSERT INTO t (a, b) VALUES (\"it's \"\"q\"\" [x] DROP TABLE t\", 1);\n"
            "INSERT INTO t (a, b) VALUES ('x''y', 2);\n"
            "UPDATE t SET a = \"v;w\" WHERE b = 2;\n"
            "SELECT a AS [weird ' \" name], b FROM t WHERE a LIKE \"*DROP*\";\n"
            "SELECT [a], [b] FROM [t] WHERE [a] = 'x''y';\n");
  RunResult r = RunKelvra(dir_, {"-c", "s.sql", "d.mdb"});
  ExpectClean(r);
  // Only the UPDATE fails: the ';' inside its value ends the statement there.
  EXPECT_NE(r.out.find("\n2 errors"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("weird ' \" name, b\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("it's \"q\" [x] DROP TABLE t, 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("x'y, 2\n"), std::string::npos) << r.out;
  EXPECT_EQ(CountRows(dir_ / "d.mdb", "t"), 2);
}

TEST_F(BadInputTest, MacroValuesWithQuotesAndSemicolons) {
  WriteFile(
      dir_ / "s.sql",
      "CREATE TABLE t (a TEXT(50));\nINSERT INTO t (a) VALUES (\"%V%\");\nSELECT * FROM t;\n");
  RunResult r = RunKelvra(dir_, {"-c", "-mV=x\"y;z'w", "s.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_NE(r.status, 0) << r.out;  // the ';' of the value cuts the INSERT
  EXPECT_EQ(CountRows(dir_ / "d.mdb", "t"), 0);
  r = RunKelvra(dir_, {"-c", "-mV=it's \"\"quoted\"\"", "s.sql", "d.mdb"});
  ExpectClean(r);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("it's \"quoted\""), std::string::npos) << r.out;
}

}  // namespace
