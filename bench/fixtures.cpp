#include "fixtures.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "insert_record.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordsFields =
    "(id COUNTER CONSTRAINT pk PRIMARY KEY, name TEXT(50), num LONG, grp LONG, x DOUBLE,"
    " d DATETIME, c CURRENCY)";

std::string RecordsScript(long records) {
  SeedTable seed(records);
  const std::string k = seed.Index();
  return seed.Script() + "CREATE TABLE bench " + kRecordsFields + ";\nCREATE TABLE bench2 " +
         kRecordsFields + ";\nINSERT INTO bench (id, name, num, grp, x, d, c) SELECT " + k +
         " + 1, \"name \" & (" + k + " + 1), " + k + " + 1, " + k + " Mod 1000, " + k +
         " Mod 10000 + 0.5, 36000 + " + k + " Mod 5000 + 0.25 * (" + k + " Mod 4), " + k +
         " Mod 100000 + 0.25 FROM seed AS a, seed AS b WHERE " + k + " < " +
         std::to_string(records) + ";\nDROP TABLE seed;\n";
}

std::string Number(double value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The values of record i as a VALUES list: for Kelvra's script with its
// amount of currency, for the shell with text in single quotes and the
// currency as the count of ten-thousandths that the file keeps.
std::string ValuesOf(long i, bool shell) {
  InsertRecord r = InsertRecordOf(i);
  const char quote = shell ? '\'' : '"';
  return std::string("(") + quote + "name " + std::to_string(r.num) + quote + ", " +
         std::to_string(r.num) + ", " + Number(r.x) + ", " + Number(r.date) + ", " +
         (shell ? std::to_string(r.currencyUnits) : Number(r.currency)) + ");\n";
}

InsertFixture MakeInserts(BenchContext& context) {
  InsertFixture f;
  f.count = context.Scaled(100000);
  fs::path dir = context.Folder("inserts");
  context.RunKelvraScript(dir, "make.sql",
                          std::string("CREATE TABLE ") + kInsertTable +
                              " (id COUNTER CONSTRAINT pk PRIMARY KEY, name TEXT(50), num LONG,"
                              " x DOUBLE, d DATETIME, c CURRENCY);\n"
                              "CREATE UNIQUE INDEX ux ON bench (num);\n",
                          "empty.mdb", true);
  f.database = dir / "empty.mdb";
  std::string ours, shell;
  const std::string insert =
      std::string("INSERT INTO ") + kInsertTable + " " + kInsertFields + " VALUES ";
  for (long i = 1; i <= f.count; ++i) {
    ours += insert + ValuesOf(i, false);
    shell += insert + ValuesOf(i, true);
  }
  f.script = dir / "insert.sql";
  f.shellScript = dir / "insert_shell.sql";
  f.shellTransaction = dir / "insert_shell_transaction.sql";
  WriteFile(f.script, ours);
  WriteFile(f.shellScript, kShellDurability + shell);
  WriteFile(f.shellTransaction, kShellDurability + ("BEGIN;\n" + shell) + "COMMIT;\n");
  return f;
}

}  // namespace

SeedTable::SeedTable(long records)
    : size_(std::lround(std::ceil(std::sqrt(static_cast<double>(records))))) {}

std::string SeedTable::Script() const {
  std::string text = "CREATE TABLE seed (n LONG);\n";
  for (long n = 0; n < size_; ++n) text += "INSERT INTO seed VALUES (" + std::to_string(n) + ");\n";
  return text;
}

std::string SeedTable::Index() const { return "(a.n * " + std::to_string(size_) + " + b.n)"; }

std::string SeedTable::Transposed() const { return "(b.n * " + std::to_string(size_) + " + a.n)"; }

fs::path RecordsDatabase(BenchContext& context) {
  static std::optional<fs::path> made;
  if (!made) {
    fs::path dir = context.Folder("records");
    context.RunKelvraScript(dir, "make.sql", RecordsScript(context.Scaled(1000000)), "records.mdb",
                            true);
    made = dir / "records.mdb";
  }
  return *made;
}

const InsertFixture& Inserts(BenchContext& context) {
  static std::optional<InsertFixture> made;
  if (!made) made = MakeInserts(context);
  return *made;
}

}  // namespace bench
