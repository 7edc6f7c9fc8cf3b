// Number functions, conversions and the choice functions.
#include "support/sql_fixture.h"

namespace engine::functions {
namespace {

using kelvra_test::ExprCase;
using kelvra_test::SqlFixture;

class NumberFunctionsTest : public SqlFixture {};

TEST_F(NumberFunctionsTest, MathKeepsTheKindOfItsArgument) {
  const ExprCase cases[] = {
      {"jet_int(-2.5, 7)", "-3r"},
      {"jet_int(7, 4)", "7"},
      {"jet_fix(-2.5, 7)", "-2r"},
      {"jet_abs(-3, 4)", "3"},
      {"jet_abs(-2.5, 7)", "2.5r"},
      {"jet_abs('-4', 9)", "4r"},
      {"jet_abs(NULL, 0)", "Null"},
      {"jet_abs('x', 9)", "error: Invalid argument to function Abs: 'x' is not a number."},
      {"jet_round(2.5, 7)", "2r"},
      {"jet_round(3.5, 7)", "4r"},
      {"jet_round(-2.5, 7)", "-2r"},
      {"jet_round(2.675, 2, 7, 4)", "2.68r"},
      {"jet_round(2.665, 2, 7, 4)", "2.66r"},
      {"jet_round(1.005, 2, 7, 4)", "1r"},
      {"jet_round(12, 1, 4, 4)", "12"},
      {"jet_round(1.5, -1, 7, 4)",
       "error: Invalid argument to function Round: the number of decimal places -1 is negative."},
      {"jet_sgn(-0.5)", "-1"},
      {"jet_sgn(0)", "0"},
      {"jet_sqr(16)", "4r"},
      {"jet_sqr(-4)", "error: Invalid argument to function Sqr: the number -4 is negative."},
      {"jet_log(0)", "error: Invalid argument to function Log: the number 0 is not positive."},
      {"jet_exp(1000)", "error: Overflow in function Exp."},
      {"jet_atn(1) * 4", "3.14159265358979r"},
      {"jet_rnd(-1) = jet_rnd(-1)", "1"},
      // A CURRENCY (5) is its count of ten-thousandths, and stays exact.
      {"jet_int(-25001, 5)", "-30000"},
      {"jet_fix(-25001, 5)", "-20000"},
      {"jet_abs(-9223372036854775807, 5)", "9223372036854775807"},
      {"jet_abs(-9223372036854775807 - 1, 5)", "error: Overflow in function Abs."},
      {"jet_int(-9223372036854775807, 5)", "error: Overflow in function Int."},
      {"jet_round(25000, 0, 5, 4)", "20000"},
      {"jet_round(35000, 0, 5, 4)", "40000"},
      {"jet_round(-12345, 3, 5, 4)", "-12340"},
      {"jet_round(-12355, 3, 5, 4)", "-12360"},
      {"jet_round(9223372036854775807, 6, 5, 4)", "9223372036854775807"},
  };
  EXPECT_CASES(cases);
}

TEST_F(NumberFunctionsTest, RndIsInUnitRangeAndRepeatsWithZero) {
  EXPECT_EQ(Eval("SELECT jet_rnd() >= 0 AND jet_rnd() < 1"), "1");
  double first = std::stod(Eval("SELECT jet_rnd(1)"));
  EXPECT_EQ(std::stod(Eval("SELECT jet_rnd(0)")), first);
}

TEST_F(NumberFunctionsTest, Conversions) {
  const ExprCase cases[] = {
      {"jet_cint(2.5)", "2"},
      {"jet_cint(3.5)", "4"},
      {"jet_cint('12')", "12"},
      {"jet_cint('True')", "-1"},
      {"jet_cint(32767.4)", "32767"},
      {"jet_cint(32767.5)", "error: Overflow in function CInt."},
      {"jet_cint('abc')", "error: Invalid argument to function CInt: 'abc' is not a number."},
      {"jet_cint(NULL)", "Null"},
      {"jet_clng(-2147483648)", "-2147483648"},
      {"jet_clng(2147483648)", "error: Overflow in function CLng."},
      {"jet_cbyte(255)", "255"},
      {"jet_cbyte(-1)", "error: Overflow in function CByte."},
      {"jet_csng(0.1)", "0.100000001490116r"},
      {"jet_cdbl('1e3')", "1000r"},
      {"jet_ccur(1.23456, 7)", "12346"},
      {"jet_ccur(0.00005, 7)", "0"},  // half to even at the fourth decimal
      {"jet_ccur(1e20, 7)", "error: Overflow in function CCur."},
      {"jet_ccur('922337203685477.5807', 9)", "9223372036854775807"},  // a text exactly
      {"jet_ccur('922337203685477.5808', 9)", "error: Overflow in function CCur."},
      {"jet_ccur(-9223372036854775807 - 1, 5)", "-9223372036854775808"},
      {"jet_cbool(5)", "-1"},
      {"jet_cbool(0)", "0"},
      {"jet_cbool('false')", "0"},
      {"jet_cbool('x')", "error: Invalid argument to function CBool: 'x' is not a number."},
      {"jet_cdate('1/15/2000')", "36540r"},
      {"jet_cdate(36540.5)", "36540.5r"},
      {"jet_cdate('36540')", "36540r"},
      {"jet_cdate('x')", "error: Invalid argument to function CDate: 'x' is not a date."},
      {"jet_cdate(3000000)",
       "error: Invalid argument to function CDate: the date 3000000 is outside the range of dates "
       "(1/1/100 to 12/31/9999)."},
      {"jet_cstr(12, 4)", "'12'"},
      {"jet_cstr(12.5, 5)", "'12.5'"},
      {"jet_cstr(36540.0, 8)", "'1/15/2000'"},
      {"jet_cstr(-1, 1)", "'-1'"},
      {"jet_cstr(NULL, 0)", "Null"},
  };
  EXPECT_CASES(cases);
}

TEST_F(NumberFunctionsTest, ChoicesAndTests) {
  const ExprCase cases[] = {
      {"jet_iif(-1, 'yes', 'no')", "'yes'"},
      {"jet_iif(0, 'yes', 'no')", "'no'"},
      {"jet_iif(NULL, 'yes', 'no')", "'no'"},
      {"jet_iif(2, 1.5, 'no')", "1.5r"},
      {"jet_iif('x', 1, 2)", "error: Invalid argument to function IIf: 'x' is not a number."},
      {"jet_switch(0, 'a', -1, 'b', -1, 'c')", "'b'"},
      {"jet_switch(0, 'a')", "Null"},
      {"jet_switch(0, 'a', 1)",
       "error: Invalid argument to function Switch: the arguments must be pairs of a condition "
       "and a value."},
      {"jet_choose(2, 'a', 'b', 'c')", "'b'"},
      {"jet_choose(4, 'a', 'b', 'c')", "Null"},
      {"jet_choose(0, 'a')", "Null"},
      {"jet_isnull(NULL)", "-1"},
      {"jet_isnull('')", "0"},
      {"jet_isnumeric('12.5', 9)", "-1"},
      {"jet_isnumeric('abc', 9)", "0"},
      {"jet_isnumeric(NULL, 0)", "0"},
      {"jet_isnumeric(5, 4)", "-1"},
      {"jet_isnumeric(36540.0, 8)", "0"},  // a date is no number
      {"jet_isdate('1/15/2000', 9)", "-1"},
      {"jet_isdate('13/45/2000', 9)", "0"},
      {"jet_isdate(36540.0, 8)", "-1"},
      {"jet_isdate(36540.0, 7)", "0"},  // a number is no date
      {"jet_nz(NULL)", "''"},
      {"jet_nz(NULL, 0)", "0"},
      {"jet_nz(5, 0)", "5"},
  };
  EXPECT_CASES(cases);
}

}  // namespace
}  // namespace engine::functions
