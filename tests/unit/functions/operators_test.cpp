// The operator functions: jet_chain's fold of arithmetic with Jet's rounding
// and errors, &, and the logical operators' three-valued Null rules, each
// link of a chain by its operator's letter; unary minus and Not; packs.
#include "support/sql_fixture.h"

namespace engine::functions {
namespace {

using kelvra_test::ExprCase;
using kelvra_test::SqlFixture;

class OperatorsTest : public SqlFixture {};

TEST_F(OperatorsTest, Arithmetic) {
  const ExprCase cases[] = {
      {"jet_chain('d', 2, 10, 15, 15)", "1024r"},
      {"jet_chain('d', 2, -1, 15, 15)", "0.5r"},
      {"jet_chain('d', -8, 0.5, 15, 15)",
       "error: Invalid operand of operator ^: a negative number cannot be raised to a fractional "
       "power."},
      {"jet_chain('d', 10, 400, 15, 15)", "error: Overflow in operator ^."},
      {"jet_chain('d', NULL, 2, 15, 15)", "Null"},
      {"jet_chain('f', 7, 2, 15, 15)", "3.5r"},
      {"jet_chain('f', '9', 3, 15, 15)", "3r"},
      {"jet_chain('f', 1, 0, 15, 15)", "error: Division by zero."},
      {"jet_chain('f', NULL, 0, 15, 15)", "Null"},
      {"jet_chain('f', 'x', 2, 15, 15)",
       "error: Invalid operand of operator /: 'x' is not a number."},
      {"jet_chain('g', 7, 2, 15, 15)", "3"},
      {"jet_chain('g', -7, 2, 15, 15)", "-3"},
      {"jet_chain('g', 2.5, 1, 15, 15)", "2"},  // 2.5 rounds to 2
      {"jet_chain('g', 3.5, 1, 15, 15)", "4"},
      {"jet_chain('g', 7, 0.4, 15, 15)", "error: Division by zero."},  // 0.4 rounds to 0
      {"jet_chain('g', 3000000000, 1, 15, 15)", "error: Overflow in operator \\."},
      {"jet_chain('h', 7, 3, 15, 15)", "1"},
      {"jet_chain('h', -7, 3, 15, 15)", "-1"},  // the sign of the dividend
      {"jet_chain('h', 7, -3, 15, 15)", "1"},
      {"jet_chain('h', 5.5, 2, 15, 15)", "0"},  // 5.5 rounds to 6
      {"jet_chain('h', 4.5, 2, 15, 15)", "0"},  // 4.5 rounds to 4
      {"jet_chain('h', 1, 0, 15, 15)", "error: Division by zero."},
      {"jet_chain('h', NULL, 0, 15, 15)", "Null"},
  };
  EXPECT_CASES(cases);
}

// Each operand read as its kind (4 LONG, 5 CURRENCY: its INTEGER count of
// ten-thousandths, or a REAL amount; 6 SINGLE, 7 DOUBLE,
// 8 DATETIME, 9 TEXT), the links applied left to right.
TEST_F(OperatorsTest, ChainsFoldLeftToRightByTheOperandsKinds) {
  const ExprCase cases[] = {
      // "1" + "2" concatenates before + 3 converts the text: (("1" + "2") + 3).
      {"jet_chain('ii', '1', '2', 3, 9, 9, 4)", "15r"},
      {"jet_chain('ij', 10, 5, 3, 4, 4, 4)", "12"},  // 10 + 5 - 3
      {"jet_chain('fe', 7, 2, 4, 4, 4, 4)", "14r"},  // 7 / 2 * 4
      {"jet_chain('kkk', 'a', NULL, NULL, 'b', 9, 9, 9, 9)", "'ab'"},
      {"jet_chain('k', NULL, 2.5, 0, 7)", "'2.5'"},
      {"jet_chain('k', 36540.4375, '', 8, 9)", "'1/15/2000 10:30:00 AM'"},
      {"jet_chain('i', 36540.0, 1, 8, 4)", "36541r"},
      {"jet_chain('i', 2958465.5, 1, 8, 4)",
       "error: Overflow in operator +: the result is outside the range of dates (1/1/100 to "
       "12/31/9999)."},
      {"jet_chain('j', -657434.0, 1, 8, 4)",
       "error: Overflow in operator -: the result is outside the range of dates (1/1/100 to "
       "12/31/9999)."},
      {"jet_chain('e', 1e300, 1e300, 7, 7)", "error: Overflow in operator *."},
      {"jet_chain('i', 1.7e308, 1.7e308, 7, 7)", "error: Overflow in operator +."},
      {"jet_chain('j', -1.7e308, 1.7e308, 7, 7)", "error: Overflow in operator -."},
      {"jet_chain('e', 3e38, 2, 6, 4)", "error: Overflow in operator *."},  // beyond SINGLE
      {"jet_chain('i', 0.1, 0.2, 5, 5)", "3000"},  // currency is exact: 0.3 in ten-thousandths
      {"jet_chain('i', 9223372036854775807, 1, 5, 5)", "error: Overflow in operator +."},
      {"jet_chain('e', 9223372036854775807, 10000, 5, 5)", "9223372036854775807"},  // * 1
      {"jet_chain('e', 30000, 5000, 5, 5)", "15000"},  // 3 * 0.5, exact
      {"jet_chain('e', 3, 5000, 5, 5)", "2"},          // 0.0003 * 0.5 rounds half to even
      {"jet_chain('e', 9223372036854775807, 2, 5, 4)", "error: Overflow in operator *."},
      {"jet_chain('i', 2147483647, 1, 4, 4)", "2147483648r"},  // beyond LONG: a DOUBLE
      {"jet_chain('i', 'ab', 1, 9, 4)",
       "error: Invalid operand of operator +: 'ab' is not a number."},
      {"jet_chain('e', '3x', 2, 9, 4)",
       "error: Invalid operand of operator *: '3x' is not a number."},
      {"jet_chain('i', x'00', 1, 11, 4)",
       "error: Invalid operand of operator +: a binary value is not a number."},
      {"jet_chain('ii', 1, NULL, 'x', 4, 0, 9)", "Null"},
      // Malformed calls fail; they never read past their arguments.
      {"jet_chain('i', 1, 4)", "error: Malformed operator chain."},
      {"jet_chain('ii', 1, 2, 4, 4)", "error: Malformed operator chain."},
      {"jet_chain('i', 1, 2, 4, 100)", "error: Malformed operator chain."},
      {"jet_chain('i', 1, x'09', 4, 100)", "error: Malformed operator chain."},
      {"jet_chain('A', 1, 2, 4, 4)", "error: Malformed operator chain."},
  };
  EXPECT_CASES(cases);
}

// A pack carries its operands, kinds included, to the chain; packs nest.
TEST_F(OperatorsTest, PacksCarryTheirOperandsInOrder) {
  const ExprCase cases[] = {
      {"jet_chain('ij', jet_pack('', 10, 5, 4, 4), 3, 100, 4)", "12"},
      {"jet_chain('kk', jet_pack('', jet_pack('', 'a', NULL, 9, 0), 36540.0, 100, 8), 100)",
       "'a1/15/2000'"},
      {"jet_chain('ii', jet_pack('', 0.1, 0.2, 0.3, 5, 5, 5), 100)", "6000"},
  };
  EXPECT_CASES(cases);
}

TEST_F(OperatorsTest, UnaryMinusAndNotReadTheOperandsKind) {
  const ExprCase cases[] = {
      {"jet_neg(5, 4)", "-5"},
      {"jet_neg('3', 9)", "-3r"},
      {"jet_neg('ab', 9)", "error: Invalid operand of operator -: 'ab' is not a number."},
      {"jet_neg('3x', 9)", "error: Invalid operand of operator -: '3x' is not a number."},
      {"jet_neg(NULL, 4)", "Null"},
      {"jet_neg(-2147483648, 4)", "2147483648r"},
      {"jet_neg(125000, 5)", "-125000"},
      {"jet_neg(-9223372036854775807 - 1, 5)", "error: Overflow in operator -."},
      {"jet_neg(36540.0, 8)", "-36540r"},
      {"jet_neg(700000.0, 8)",
       "error: Overflow in operator -: the result is outside the range of dates (1/1/100 to "
       "12/31/9999)."},
      {"jet_neg(1.5, 8)", "-1.5r"},
      {"jet_not('x', 9)", "error: Invalid operand of operator Not: 'x' is not a number."},
  };
  EXPECT_CASES(cases);
}

TEST_F(OperatorsTest, Concatenation) {
  const ExprCase cases[] = {
      {"jet_chain('k', 'a', 'b', 15, 15)", "'ab'"},
      {"jet_chain('k', 'a', NULL, 15, 15)", "'a'"},
      {"jet_chain('k', NULL, 'b', 15, 15)", "'b'"},
      {"jet_chain('k', NULL, NULL, 15, 15)", "Null"},
      {"jet_chain('k', 12, 'x', 4, 9)", "'12x'"},
      {"jet_text(2.5, 7)", "'2.5'"},
      {"jet_text(36540.0, 8)", "'1/15/2000'"},
      {"jet_text(12.5, 5)", "'12.5'"},
      {"jet_text(-1, 1)", "'-1'"},
      {"jet_text(NULL, 4)", "Null"},
      {"jet_text('abc', 9)", "'abc'"},
  };
  EXPECT_CASES(cases);
}

TEST_F(OperatorsTest, LogicWithNulls) {
  const ExprCase cases[] = {
      {"jet_not(-1, 15)", "0"},
      {"jet_not(0, 15)", "-1"},
      {"jet_not(5, 15)", "-6"},  // bitwise
      {"jet_not(NULL, 15)", "Null"},
      {"jet_chain('r', -1, -1, 15, 15)", "-1"},
      {"jet_chain('r', -1, 0, 15, 15)", "0"},
      {"jet_chain('r', 12, 10, 15, 15)", "8"},
      {"jet_chain('r', NULL, 0, 15, 15)", "0"},
      {"jet_chain('r', 0, NULL, 15, 15)", "0"},
      {"jet_chain('r', NULL, -1, 15, 15)", "Null"},
      {"jet_chain('r', NULL, NULL, 15, 15)", "Null"},
      {"jet_chain('s', NULL, -1, 15, 15)", "-1"},
      {"jet_chain('s', 0, NULL, 15, 15)", "Null"},
      {"jet_chain('s', 12, 10, 15, 15)", "14"},
      {"jet_chain('t', -1, 0, 15, 15)", "-1"},
      {"jet_chain('t', -1, -1, 15, 15)", "0"},
      {"jet_chain('t', NULL, 0, 15, 15)", "Null"},
      {"jet_chain('u', -1, -1, 15, 15)", "-1"},
      {"jet_chain('u', 0, 0, 15, 15)", "-1"},
      {"jet_chain('u', -1, 0, 15, 15)", "0"},
      {"jet_chain('u', NULL, 0, 15, 15)", "Null"},
      {"jet_chain('v', -1, 0, 15, 15)", "0"},
      {"jet_chain('v', 0, 0, 15, 15)", "-1"},
      {"jet_chain('v', 0, NULL, 15, 15)", "-1"},
      {"jet_chain('v', NULL, -1, 15, 15)", "-1"},
      {"jet_chain('v', -1, NULL, 15, 15)", "Null"},
      {"jet_chain('v', NULL, 0, 15, 15)", "Null"},
      {"jet_chain('r', 4294967296, 1, 15, 15)", "error: Overflow in operator And."},
      {"jet_chain('s', 'x', 1, 15, 15)",
       "error: Invalid operand of operator Or: 'x' is not a number."},
  };
  EXPECT_CASES(cases);
}

}  // namespace
}  // namespace engine::functions
