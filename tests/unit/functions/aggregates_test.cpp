// The aggregates over a small table, over empty input and over Nulls.
// Sum, Avg, Min, Max, First and Last take a type code (4 LONG, 5 CURRENCY,
// 7 DOUBLE, 9 TEXT); a CURRENCY is its INTEGER count of ten-thousandths.
#include "support/sql_fixture.h"

namespace engine::functions {
namespace {

using kelvra_test::ExprCase;
using kelvra_test::SqlFixture;

class AggregatesTest : public SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    Exec("CREATE TABLE t (n INTEGER, r REAL, s TEXT COLLATE JETGENERAL, g INTEGER)");
    Exec(
        "INSERT INTO t VALUES (1, 0.1, 'b', 1), (2, 0.2, 'A', 1), (NULL, NULL, NULL, 1),"
        " (4, 0.7, 'é', 2), (5, 1.5, 'E', 2)");
    Exec("CREATE TABLE empty (n INTEGER)");
  }
};

TEST_F(AggregatesTest, OverRows) {
  const ExprCase cases[] = {
      {"jet_count(n) FROM t", "4"},
      {"jet_sum(n, 4) FROM t", "12"},
      {"jet_sum(r, 7) FROM t", "2.5r"},
      {"jet_sum(r, 5) FROM t", "25000"},  // REAL amounts read as CURRENCY
      {"jet_avg(n, 4) FROM t", "3r"},
      {"jet_avg(r, 5) FROM t", "6250"},
      {"jet_min(n, 4) FROM t", "1"},
      {"jet_max(r, 7) FROM t", "1.5r"},
      {"jet_min(s, 9) FROM t", "'A'"},
      {"jet_max(s, 9) FROM t", "'é'"},  // e < é
      {"jet_first(s, 9) FROM t", "'b'"},
      {"jet_last(s, 9) FROM t", "'E'"},
      {"jet_last(n, 4) FROM (SELECT n FROM t WHERE g = 1)", "Null"},  // the last row's value
      {"jet_var(n) FROM t", "3.33333333333333r"},
      {"jet_varp(n) FROM t", "2.5r"},
      {"jet_stdev(n) FROM t", "1.82574185835055r"},
      {"jet_stdevp(n) FROM t", "1.58113883008419r"},
      {"jet_var(n) FROM t WHERE n = 1", "Null"},  // one value: no sample variance
      {"jet_varp(n) FROM t WHERE n = 1", "0r"},
      {"jet_sum(s, 9) FROM t", "error: Invalid argument to function Sum: 'b' is not a number."},
  };
  EXPECT_CASES(cases);
  EXPECT_EQ(Column("SELECT jet_sum(n, 4) FROM t GROUP BY g ORDER BY g"), "3, 9");
}

TEST_F(AggregatesTest, OverNothing) {
  const ExprCase cases[] = {
      {"jet_count(n) FROM empty", "0"},
      {"jet_sum(n, 4) FROM empty", "Null"},
      {"jet_avg(n, 4) FROM empty", "Null"},
      {"jet_min(n, 4) FROM empty", "Null"},
      {"jet_max(n, 4) FROM empty", "Null"},
      {"jet_first(n, 4) FROM empty", "Null"},
      {"jet_last(n, 4) FROM empty", "Null"},
      {"jet_stdev(n) FROM empty", "Null"},
      {"jet_stdevp(n) FROM empty", "Null"},
      {"jet_var(n) FROM empty", "Null"},
      {"jet_varp(n) FROM empty", "Null"},
      {"jet_count(n) FROM t WHERE n IS NULL", "0"},
      {"jet_sum(n, 4) FROM t WHERE n IS NULL", "Null"},
  };
  EXPECT_CASES(cases);
}

TEST_F(AggregatesTest, SumWidensBeyondLong) {
  Exec("CREATE TABLE big (n INTEGER)");
  Exec("INSERT INTO big VALUES (2147483647), (1)");
  EXPECT_EQ(Eval("SELECT jet_sum(n, 4) FROM big"), "2147483648r");
  Exec("INSERT INTO big VALUES (9223372036854775807)");
  EXPECT_EQ(Eval("SELECT jet_sum(n, 4) > 9.2e18 FROM big"), "1");
}

TEST_F(AggregatesTest, CurrencySumIsExactAndOverflowsBeyondItsRange) {
  Exec("CREATE TABLE money (c INTEGER)");
  Exec(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000)"
      " INSERT INTO money SELECT 1000 FROM k");
  EXPECT_EQ(Eval("SELECT jet_sum(c, 5) FROM money"), "1000000");
  EXPECT_EQ(Eval("SELECT jet_avg(c, 5) FROM money"), "1000");
  // The largest amount and one ten-thousandth more; the mean rounds half to even.
  Exec("CREATE TABLE edge (c INTEGER)");
  Exec("INSERT INTO edge VALUES (9223372036854775807), (-9223372036854775807)");
  EXPECT_EQ(Eval("SELECT jet_sum(c, 5) FROM edge"), "0");
  Exec("INSERT INTO edge VALUES (9223372036854775807), (1)");
  EXPECT_EQ(Eval("SELECT jet_sum(c, 5) FROM edge"), "error: Overflow in function Sum.");
  EXPECT_EQ(Eval("SELECT jet_avg(c, 5) FROM (SELECT 3 AS c UNION ALL SELECT 4)"), "4");
  EXPECT_EQ(Eval("SELECT jet_avg(c, 5) FROM (SELECT -5 AS c UNION ALL SELECT 0)"), "-2");
}

}  // namespace
}  // namespace engine::functions
