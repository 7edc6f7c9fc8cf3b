/*
 * Moves engine values into SQLite and back, and compares the results as strings from Describe,
 * which name both the kind and the payload. RoundTrip writes through BindValue into the fixture's
 * one-row table, then hands over to Read, which runs a query and reads its first column under a
 * requested type. Two tests skip the table and select literals, so that the literal alone decides
 * what SQLite holds. The last test takes the conversions through SQL functions, where ReadValue
 * takes the argument and SetResult returns the answer.
 */
#include "engine/values/sqlite_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "describe_value.h"
#include "support/sql_fixture.h"

namespace engine {
namespace {

class SqliteValueTest : public kelvra_test::SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    // STRICT makes SQLite refuse a value it cannot convert to the column's type without loss,
    // which RoundTrip reports as "refused: ". The row of NULLs must exist because RoundTrip
    // updates without inserting: on an empty table the update would succeed and Read would answer
    // "no row".
    Exec(
        "CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, a ANY) STRICT;"
        "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL)");
  }

  // Stores the value into `column` through BindValue and reads it back as `type`.
  std::string RoundTrip(const char* column, const Value& value, JetType type) {
    // A parameter can stand for a value but not for a column name, so the name is joined into the
    // SQL.
    const std::string update = std::string("UPDATE t SET ") + column + " = ?";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, update.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return "prepare";
    // Parameters count from 1, result columns from 0.
    BindValue(statement, 1, value);
    const int rc = sqlite3_step(statement);
    // Finalizing before the check frees the statement on both paths. It reports a failed step's
    // error again, so sqlite3_errmsg still describes the refusal.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return std::string("refused: ") + sqlite3_errmsg(db_);
    return Read(std::string("SELECT ") + column + " FROM t", type);
  }

  std::string Read(const std::string& select, JetType type) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, select.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return "prepare";
    // The description is built before finalizing, since SQLite's column text and blob pointers end
    // with the statement.
    std::string out =
        sqlite3_step(statement) == SQLITE_ROW ? Describe(ReadColumn(statement, 0, type)) : "no row";
    sqlite3_finalize(statement);
    return out;
  }
};

TEST_F(SqliteValueTest, EveryTypeRoundTripsThroughItsStorage) {
  struct Case {
    const char* column;
    Value value;
    JetType type;
    const char* read;
  };
  // An empty blob could easily turn into Null: sqlite3_bind_blob stores NULL when given a null
  // pointer, which an empty buffer may have. 0.1f shows as 0.10000000149011612 because widening a
  // float to double keeps its exact value.
  const Case cases[] = {
      {"i", Value::Bit(true), JetType::jetBit, "BIT -1"},
      {"i", Value::Bit(false), JetType::jetBit, "BIT 0"},
      {"i", Value::Byte(200), JetType::jetByte, "BYTE 200"},
      {"i", Value::Short(-32768), JetType::jetShort, "SHORT -32768"},
      {"i", Value::Long(2147483647), JetType::jetLong, "LONG 2147483647"},
      {"i", Value::Currency(123456789), JetType::jetCurrency, "CURRENCY 123456789"},
      {"i", Value::Currency(-32500), JetType::jetCurrency, "CURRENCY -32500"},
      // The whole range, exact: a count of ten-thousandths in an INTEGER.
      {"i", Value::Currency(INT64_MAX), JetType::jetCurrency, "CURRENCY 9223372036854775807"},
      {"i", Value::Currency(INT64_MIN), JetType::jetCurrency, "CURRENCY -9223372036854775808"},
      {"r", Value::Single(0.1f), JetType::jetSingle, "SINGLE 0.10000000149011612"},
      {"r", Value::Double(0.1), JetType::jetDouble, "DOUBLE 0.10000000000000001"},
      {"r", Value::DateTime(-1.25), JetType::jetDateTime, "DATETIME -1.25"},
      {"s", Value::Text("héllo"), JetType::jetText, "TEXT 'héllo'"},
      {"s", Value::Text(""), JetType::jetText, "TEXT ''"},
      {"s", Value::Memo("long, text"), JetType::jetMemo, "MEMO 'long, text'"},
      {"b", Value::Binary({1, 255}), JetType::jetBinary, "BINARY 01ff"},
      {"b", Value::LongBinary({}), JetType::jetLongBinary, "LONGBINARY "},  // empty, not Null
      {"b", Value::Guid(Value::Bytes(16, 0xab)), JetType::jetGuid,
       "GUID abababababababababababababababab"},
      {"i", Value::Null(), JetType::jetLong, "NULL"},
      {"i", Value::Null(), JetType::jetBit, "NULL"},
      {"s", Value::Null(), JetType::jetText, "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.value));
    EXPECT_EQ(RoundTrip(c.column, c.value, c.type), c.read);
  }
}

// A number too large or too precise for the requested type comes back in a wider kind instead of
// being truncated: 300 as a byte gives LONG 300, and 2.5 as a long gives DOUBLE 2.5. A two-byte
// blob cannot be a GUID and stays LONGBINARY. Bit keeps only zero or nonzero, so 5 gives -1.
TEST_F(SqliteValueTest, ReadingFollowsTheStaticTypeAndKeepsWhatItCannotHold) {
  struct Case {
    const char* expression;
    JetType type;
    const char* read;
  };
  // 1.23456 times 10000 is 12345.6, rounded to 12346. 922337203685478.0 times 10000 would pass the
  // 64-bit limit of 9223372036854775807, so it stays a DOUBLE.
  const Case cases[] = {
      // A REAL read as CURRENCY is an amount (catalog version 1), rounded to
      // four decimals; an INTEGER is a count of ten-thousandths.
      {"1.23456", JetType::jetCurrency, "CURRENCY 12346"},
      {"12", JetType::jetCurrency, "CURRENCY 12"},
      {"1e20", JetType::jetCurrency, "DOUBLE 1e+20"},
      {"922337203685477.0", JetType::jetCurrency, "CURRENCY 9223372036854770000"},
      {"922337203685478.0", JetType::jetCurrency, "DOUBLE 922337203685478"},
      {"-1", JetType::jetBit, "BIT -1"},
      {"5", JetType::jetBit, "BIT -1"},
      {"0.0", JetType::jetBit, "BIT 0"},
      {"300", JetType::jetByte, "LONG 300"},
      {"40000", JetType::jetShort, "LONG 40000"},
      {"4294967296", JetType::jetLong, "DOUBLE 4294967296"},
      {"2.5", JetType::jetLong, "DOUBLE 2.5"},
      {"36526.5", JetType::jetDateTime, "DATETIME 36526.5"},
      {"36526", JetType::jetDateTime, "DATETIME 36526"},
      {"1e300", JetType::jetSingle, "DOUBLE 1.0000000000000001e+300"},
      {"3", JetType::jetDouble, "DOUBLE 3"},
      {"'12'", JetType::jetLong, "TEXT '12'"},
      {"x'0102'", JetType::jetGuid, "LONGBINARY 0102"},
      {"x'0102'", JetType::jetText, "LONGBINARY 0102"},
      {"7", JetType::jetText, "LONG 7"},
      {"7", JetType::jetVariant, "LONG 7"},
      {"7.5", JetType::jetVariant, "DOUBLE 7.5"},
      {"'t'", JetType::jetVariant, "TEXT 't'"},
      {"x'00'", JetType::jetVariant, "LONGBINARY 00"},
      {"NULL", JetType::jetVariant, "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Read(std::string("SELECT ") + c.expression, c.type), c.read);
  }
}

// A cursor reads each row into the values of the row before: whatever a
// value held, reading into it gives what ReadColumn gives.
TEST_F(SqliteValueTest, ReadingIntoAValueGivesWhatReadColumnGives) {
  struct Case {
    const char* expression;
    JetType type;
  };
  // ReadColumn is the reference here, so the cases need no expected strings. -2147483648 is the
  // lowest 32-bit integer and 2147483648 is one past the highest.
  const Case cases[] = {
      {"7", JetType::jetLong},
      {"-2147483648", JetType::jetLong},
      {"2147483648", JetType::jetLong},
      {"2.5", JetType::jetLong},
      {"'12'", JetType::jetLong},
      {"12", JetType::jetCurrency},
      {"1.23456", JetType::jetCurrency},
      {"0.5", JetType::jetDouble},
      {"3", JetType::jetDouble},
      {"36526.5", JetType::jetDateTime},
      {"36526", JetType::jetDateTime},
      {"'a, b'", JetType::jetText},
      {"''", JetType::jetText},
      {"'memo'", JetType::jetMemo},
      {"7", JetType::jetText},
      {"x'0102'", JetType::jetText},
      {"NULL", JetType::jetText},
      {"NULL", JetType::jetLong},
      {"5", JetType::jetBit},
      {"300", JetType::jetByte},
      {"7.5", JetType::jetVariant},
  };
  // A kind or payload left over from one of these would show in the comparisons below.
  const Value before[] = {
      Value::Null(),      Value::Long(1),
      Value::Double(1.5), Value::Text(std::string(40, 'x')),  // beyond a short string's room
      Value::Memo("m"),   Value::LongBinary({1, 2, 3}),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    sqlite3_stmt* statement = nullptr;
    const std::string select = std::string("SELECT ") + c.expression;
    ASSERT_EQ(sqlite3_prepare_v2(db_, select.c_str(), -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Column reads do not advance the statement, so one step serves the reference and each later
    // read of the row.
    const Value expected = ReadColumn(statement, 0, c.type);
    for (const Value& held : before) {
      SCOPED_TRACE(Describe(held));
      // Reading overwrites the target, so a copy keeps the held value intact for the next case.
      Value target = held;
      ReadColumnInto(statement, 0, c.type, target);
      EXPECT_EQ(Describe(target), Describe(expected));
      EXPECT_EQ(target, expected);
    }
    sqlite3_finalize(statement);
  }
}

TEST_F(SqliteValueTest, FunctionResultsAndArgumentsUseTheSameForms) {
  // echo_currency(x): reads its argument as CURRENCY and hands it back.
  auto echo = [](sqlite3_context* context, int, sqlite3_value** argv) {
    SetResult(context, ReadValue(argv[0], JetType::jetCurrency));
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer SQLite
  // takes.
  ASSERT_EQ(sqlite3_create_function_v2(db_, "echo_currency", 1, SQLITE_UTF8, nullptr, echo, nullptr,
                                       nullptr, nullptr),
            SQLITE_OK);
  auto echoBlob = [](sqlite3_context* context, int, sqlite3_value** argv) {
    SetResult(context, ReadValue(argv[0], JetType::jetLongBinary));
  };
  ASSERT_EQ(sqlite3_create_function_v2(db_, "echo_blob", 1, SQLITE_UTF8, nullptr, echoBlob, nullptr,
                                       nullptr, nullptr),
            SQLITE_OK);
  // The argument is a REAL amount: 12.34567 times 10000 is 123456.7, rounded to 123457.
  EXPECT_EQ(Read("SELECT echo_currency(12.34567)", JetType::jetCurrency), "CURRENCY 123457");
  // A REAL result could read back as the same CURRENCY, so typeof checks the storage class itself.
  EXPECT_EQ(Read("SELECT typeof(echo_currency(2))", JetType::jetText), "TEXT 'integer'");
  EXPECT_EQ(Read("SELECT echo_currency(NULL)", JetType::jetCurrency), "NULL");
  // A zero-length result must stay a blob; typeof would answer 'null' if it had become NULL.
  EXPECT_EQ(Read("SELECT typeof(echo_blob(x''))", JetType::jetText), "TEXT 'blob'");
}

}  // namespace
}  // namespace engine
