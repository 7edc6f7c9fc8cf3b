// Fuzz target for the whole engine: parser, translator, functions and the
// SQLite underneath. Each input is run as a statement (Execute) and opened as
// a query (OpenQuery, reading a few rows) against a small database with
// tables of every type, also spliced into valid statements so that the
// fuzzer starts deep inside them. Nothing may crash or trip a sanitizer; a
// refusal must carry a description and never be an internal error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/database.h"
#include "splice.h"

namespace {

constexpr std::string_view kFixture[] = {
    "CREATE TABLE u (id LONG CONSTRAINT upk PRIMARY KEY, name TEXT(20))",
    "CREATE TABLE t (a COUNTER CONSTRAINT pk PRIMARY KEY, b TEXT(10), c DATETIME, d CURRENCY, "
    "e BIT, f DOUBLE, g SINGLE, h BYTE, i SHORT, j MEMO, k BINARY(8), l GUID, "
    "m LONG CONSTRAINT fk REFERENCES u (id))",
    "CREATE UNIQUE INDEX ib ON t (b)",
    "INSERT INTO u VALUES (1, \"one\")",
    "INSERT INTO u VALUES (2, \"Two\")",
    "INSERT INTO t (b, c, d, e, f, g, h, i, j, m) VALUES (\"x\", #1/15/2000 10:30#, 12.5, True, "
    "0.1, 1.5, 200, -3, \"memo, text\", 1)",
    "INSERT INTO t (b, c, f, m) VALUES (\"É\", #12/30/1899#, -1e300, 2)",
    "INSERT INTO t (b) VALUES (Null)",
    "CREATE VIEW q AS SELECT t.b, u.name FROM t LEFT JOIN u ON t.m = u.id",
    "CREATE TABLE v (k LONG PRIMARY KEY, p LONG REFERENCES u ON DELETE CASCADE ON UPDATE CASCADE, "
    "s TEXT(5) DEFAULT 'd', CHECK (k > 0))",
    "INSERT INTO v (k, p) VALUES (1, 1)",
};

constexpr std::string_view kStatements[] = {
    "SELECT a, b & c, d * 2, IIf(e, f, g) FROM t WHERE b LIKE \"x*\" ORDER BY c DESC",
    "SELECT TOP 2 m, Count(*), Sum(d), Avg(f), Min(b), Max(c) FROM t GROUP BY m HAVING Count(*) > "
    "0",
    "SELECT * FROM (t INNER JOIN u ON t.m = u.id) WHERE u.name IN (SELECT name FROM q)",
    "SELECT Format(c, \"yyyy-mm-dd hh:nn\"), DateAdd(\"m\", 1, c), Left(b, 2), Mid(j, 2, 3) FROM t",
    "SELECT b FROM t UNION SELECT name FROM u ORDER BY 1",
    "TRANSFORM Sum(d) SELECT b FROM t GROUP BY b PIVOT m",
    "UPDATE t SET f = f + 1, b = b & \"y\" WHERE a = 1",
    "DELETE FROM t WHERE a > 100",
    "INSERT INTO t (b, m) SELECT name, id FROM u WHERE id > 5",
    "ALTER TABLE t ADD COLUMN n LONG NOT NULL DEFAULT 1, o TEXT(5) CHECK (o <> 'x')",
    "ALTER TABLE t ALTER COLUMN b TEXT(30)",
    "UPDATE u SET id = id + 10 WHERE name = 'one'",
    "SELECT b, m INTO w FROM t WHERE a > 0",
    "EXECUTE q",
};

// The fixture database's file: in the build folder of this target, one per
// process, removed with its side files when the process ends (after the
// database, a function-local static made later, has been closed).
class FixtureFile {
 public:
  FixtureFile()
      : path_(std::string(KELVRA_FUZZ_WORK_DIR) + "/kelvra_engine_fuzz_" +
              std::to_string(getpid()) + ".mdb") {}
  ~FixtureFile() { Remove(); }
  FixtureFile(const FixtureFile&) = delete;
  FixtureFile& operator=(const FixtureFile&) = delete;

  const std::string& path() const { return path_; }
  void Remove() const {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_ + suffix, ignored);
    }
  }

 private:
  std::string path_;
};

const FixtureFile fixtureFile;

// A fresh fixture database, made again now and then so that the inputs that
// drop or empty its tables do not leave the fuzzer nothing to work on.
std::unique_ptr<engine::Database> MakeFixture() {
  fixtureFile.Remove();
  auto created = engine::Database::Create(fixtureFile.path(), engine::kGeneralLocale);
  if (!created.ok()) std::abort();
  std::unique_ptr<engine::Database> database = std::move(created).value();
  for (std::string_view sql : kFixture) {
    if (sql.substr(0, 11) == "CREATE VIEW") {
      if (!database->CreateQuery("q", sql.substr(17)).ok()) std::abort();
    } else if (!database->Execute(sql).ok()) {
      std::abort();
    }
  }
  return database;
}

void CheckRefusal(const engine::Status& status) {
  if (status.ok()) return;
  if (status.description().empty()) std::abort();
  if (status.code() == engine::StatusCode::internal) std::abort();
}

void Run(engine::Database& database, std::string_view text) {
  CheckRefusal(database.Execute(text).status());
  auto cursor = database.OpenQuery(text);
  if (!cursor.ok()) {
    CheckRefusal(cursor.status());
    return;
  }
  engine::Cursor& rows = **cursor;
  for (int n = 0; n < 20 && !rows.IsEof(); ++n) {
    for (int i = 0; i < rows.FieldCount(); ++i) (void)rows.FieldValue(i);
    engine::Status moved = rows.MoveNext();
    if (!moved.ok()) {
      CheckRefusal(moved);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<engine::Database> database;
  static int runs = 0;
  if (database == nullptr || ++runs % 500 == 0) {
    database.reset();
    database = MakeFixture();
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Run(*database, input);
  if (size >= 2) Run(*database, Spliced(data, size, kStatements));
  return 0;
}
