// The INSERT statements that run by the plan of their shape, without being
// parsed (engine/insert_shapes.h), against the same statements run the full
// way: the same answers, the same descriptions and the same records, for
// generated statements with good and bad literals of every kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/sql/sql_lexer.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace engine {
namespace {

using kelvra_test::CreateDatabase;
using kelvra_test::Exec;
using kelvra_test::Rows;
using kelvra_test::TempFolder;

constexpr const char* kSchema[] = {
    "CREATE TABLE t (id COUNTER CONSTRAINT pk PRIMARY KEY, s TEXT(5), n LONG, b BYTE, h SHORT, "
    "f SINGLE, x DOUBLE, c CURRENCY, d DATETIME, y BIT, m MEMO, r TEXT(3) NOT NULL, "
    "k TEXT(4) DEFAULT 'dflt')",
    "CREATE UNIQUE INDEX un ON t (n)",
    "CREATE TABLE u (a LONG, s TEXT(10))",
};

// Literals of every kind, the bad ones among them.
const std::vector<std::string> kNumbers = {"0",
                                           "1",
                                           "7",
                                           "255",
                                           "256",
                                           "-1",
                                           "- 3",
                                           "+4",
                                           "32767",
                                           "-32768",
                                           "40000",
                                           "2147483647",
                                           "2147483648",
                                           "-2147483648",
                                           "99999999999999999999",
                                           "1.5",
                                           "2.5",
                                           "-0.25",
                                           ".5",
                                           "1e3",
                                           "1E+2",
                                           "3.4e38",
                                           "1e39",
                                           "1e308",
                                           "1e400",
                                           "12.3456789",
                                           "922337203685477.5807",
                                           "-922337203685477.5809",
                                           "0.00015",
                                           "0.00025",
                                           "-0.00015",
                                           "123456.78905",
                                           "0.1",
                                           "-0.0",
                                           "68719476735.9999",
                                           "68719476736.0001",
                                           "99999999999.9999"};
const std::vector<std::string> kTexts = {
    "\"\"",          "\"a\"",          "'b'",    "\"abcde\"", "\"abcdef\"",  "\"a\"\"b\"",
    "'''x''y'''",    "\"a\"\"\"\"b\"", "'c''d'", "\"it's\"",  "'say \"x\"'", "\"12\"",
    "\"1/15/2000\"", "\"x -- y\"",     "\"é\"",  "\"ééééé\"", "\"ééééééé\"", "\"; ;\"",
    "\"[a]\"",       "\"#1#\""};
const std::vector<std::string> kDates = {"#1/15/2000#",  "#1/15/2000 10:30:00 PM#",
                                         "#2000-01-15#", "#15-Jan-2000#",
                                         "#10:30#",      "#2/30/2000#",
                                         "#13/1/2000#",  "#12/31/9999#",
                                         "#1/1/100#",    "# 1/2/03 #",
                                         "#x#"};
const std::vector<std::string> kWords = {"Null", "null", "True", "FALSE"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string Statement() {
    switch (Pick(12)) {
      case 0:
        return Spaced("INSERT INTO u VALUES (" + Value() + ", " + Value() + ")");
      case 1:
        return Spaced("INSERT INTO u (s) VALUES (" + Value() + ")");
      case 2:
        return Spaced("insert into T (N, s, r) values (" + Value() + "," + Value() + "," + Value() +
                      ")");
      case 3:
        return Spaced("INSERT INTO t (n, r) VALUES (" + Value() + ", " + Value() + ")" +
                      (Pick(2) == 0 ? " -- a comment" : ""));
      case 4:
        return Spaced("INSERT INTO t (r, id) VALUES ('r', " + Value() + ")");
      case 5:
        return Spaced("INSERT INTO t (n, r, b, h, f, x, c, d, y, m) VALUES (" + Value() + ", " +
                      Value() + ", " + Value() + ", " + Value() + ", " + Value() + ", " + Value() +
                      ", " + Value() + ", " + Value() + ", " + Value() + ", " + Value() + ")");
      case 6:
        return Spaced("INSERT INTO t (n, r, k) VALUES (" + Value() + ",\n" + Value() + ", " +
                      Value() + ")");
      case 7:  // wrong counts, unknown fields, a missing table, a field twice
        return Spaced(std::vector<std::string>{
            "INSERT INTO u VALUES (" + Value() + ")",
            "INSERT INTO u (zz) VALUES (" + Value() + ")",
            "INSERT INTO nowhere (a) VALUES (" + Value() + ")",
            "INSERT INTO u (a, a) VALUES (" + Value() + ", " + Value() + ")",
            "INSERT INTO MSysObjects (Name) VALUES (" + Value() + ")",
        }[Pick(5)]);
      case 8:  // expressions and signs the plans do not take
        return Spaced("INSERT INTO u (a, s) VALUES (" + Value() + " + 1, - -" + Value() + ")");
      case 9:
        return Spaced("INSERT INTO u (a) VALUES (-" + Value() + ")");
      case 10:  // syntax errors near the literals
        return Spaced("INSERT INTO u (a, s) VALUES (" + Value() + " " + Value() + ")");
      default:
        return Spaced("INSERT INTO t (s, r, n) VALUES (" + Value() + ", " + Value() + ", " +
                      std::to_string(++unique_) + ")");
    }
  }

 private:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  std::string Value() {
    switch (Pick(4)) {
      case 0:
        return kNumbers[Pick(kNumbers.size())];
      case 1:
        return kTexts[Pick(kTexts.size())];
      case 2:
        return kDates[Pick(kDates.size())];
      default:
        return Pick(3) == 0 ? kWords[Pick(kWords.size())] : std::to_string(Pick(100000));
    }
  }

  // Now and then more blanks, so that one statement comes in several
  // spellings of one shape.
  std::string Spaced(std::string sql) {
    if (Pick(4) != 0) return sql;
    std::string spaced;
    for (char c : sql) {
      spaced += c;
      if (c == ',' || c == '(') spaced += std::string(Pick(3), ' ');
    }
    return "  " + spaced + "\t";
  }

  std::mt19937 random_;
  int unique_ = 100000;
};

std::string Answer(Result<std::int64_t> result) {
  if (result.ok()) return "ok " + std::to_string(*result);
  return "error " + std::to_string(static_cast<int>(result.status().code())) + ": " +
         result.status().description();
}

// The first record (of the ';'-joined Rows) where two listings differ, or
// "same".
std::string FirstDifference(const std::string& left, const std::string& right) {
  std::size_t at = 0;
  while (at < left.size() && at < right.size() && left[at] == right[at]) ++at;
  if (at == left.size() && at == right.size()) return "same";
  auto record = [at](const std::string& rows) {
    std::size_t begin = rows.rfind(';', at == 0 ? 0 : at - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return rows.substr(begin, rows.find(';', at) - begin);
  };
  return record(left) + " against " + record(right);
}

TEST(InsertShapesTest, AnswerAndStoreAsTheFullWay) {
  TempFolder folder;
  auto shaped = CreateDatabase(folder.File("shaped.mdb"));
  auto full = CreateDatabase(folder.File("full.mdb"));
  ASSERT_NE(shaped, nullptr);
  ASSERT_NE(full, nullptr);
  for (const char* sql : kSchema) {
    Exec(*shaped, sql);
    Exec(*full, sql);
  }
  Generator generator(20261225);
  int failures = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string sql = generator.Statement();
    SCOPED_TRACE(sql);
    // Reading the catalog again forgets every plan: each statement of
    // `full` is parsed.
    ASSERT_TRUE(full->ReloadCatalog().ok());
    const std::string expected = Answer(full->Execute(sql));
    ASSERT_EQ(Answer(shaped->Execute(sql)), expected);
    if (expected.rfind("error", 0) == 0) ++failures;
  }
  EXPECT_GT(failures, 300);  // the bad literals were met
  for (const char* query :
       {"SELECT * FROM t ORDER BY id", "SELECT * FROM u", "SELECT @@IDENTITY"}) {
    EXPECT_EQ(FirstDifference(Rows(*shaped, query), Rows(*full, query)), "same") << query;
  }
}

// A statement of a learned shape after a schema change runs against the
// new schema.
TEST(InsertShapesTest, FollowTheSchema) {
  TempFolder folder;
  auto database = CreateDatabase(folder.File("schema.mdb"));
  ASSERT_NE(database, nullptr);
  Exec(*database, "CREATE TABLE t (a LONG, b TEXT(5))");
  Exec(*database, "INSERT INTO t VALUES (1, 'x')");
  Exec(*database, "INSERT INTO t VALUES (2, 'y')");
  Exec(*database, "ALTER TABLE t ADD COLUMN c LONG");
  EXPECT_EQ(Answer(database->Execute("INSERT INTO t VALUES (3, 'z')")),
            "error " + std::to_string(static_cast<int>(StatusCode::semanticError)) +
                ": The number of values and of destination fields are not the same.");
  Exec(*database, "DROP TABLE t");
  Exec(*database, "CREATE TABLE t (b TEXT(5), a LONG)");
  Exec(*database, "INSERT INTO t VALUES (4, '7')");
  EXPECT_EQ(Rows(*database, "SELECT b, a FROM t"), "4|7");
}

}  // namespace
}  // namespace engine
