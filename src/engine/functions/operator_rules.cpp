#include "engine/functions/operator_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/functions/function_args.h"
#include "engine/functions/result_types.h"
#include "engine/sql/operator_table.h"
#include "engine/values/conversion.h"
#include "engine/values/text_form.h"

namespace engine::functions {

namespace {

using ast::Op;

constexpr const char* kDivisionByZero = "Division by zero.";

std::string OperatorName(Op op) { return std::string(sql::OperatorOf(op).jetText); }

Status Invalid(Op op, const std::string& detail) {
  return Status::Semantic("Invalid operand of operator " + OperatorName(op) + ": " + detail + ".");
}

Status Overflow(Op op) {
  return Status::Semantic("Overflow in operator " + OperatorName(op) + ".");
}

Status DateOverflow(Op op) {
  return Status::Semantic("Overflow in operator " + OperatorName(op) +
                          ": the result is outside the range of dates (1/1/100 to 12/31/9999).");
}

bool IsNumberKind(JetType t) { return IsNumericType(t) || t == JetType::jetDateTime; }

// The operand as a number of its own kind: a text as the DOUBLE it spells,
// or the description of why it is none.
Result<Value> NumberOperand(Op op, const Value& v) {
  if (IsNumberKind(v.type())) return v;
  if (IsTextType(v.type())) {
    if (std::optional<double> number = ParseNumberText(v.AsText())) return Value::Double(*number);
    return Invalid(op, Quoted(v.AsText()) + " is not a number");
  }
  return Invalid(op, "a binary value is not a number");
}

double AsNumber(const Value& v) {
  if (IsIntegerType(v.type())) return static_cast<double>(v.AsInteger());
  if (v.type() == JetType::jetCurrency) return static_cast<double>(v.CurrencyUnits()) / 10000.0;
  if (v.type() == JetType::jetDecimal) return v.AsDecimal().ToDouble();
  return v.AsDouble();
}

// An integer result: LONG while it fits, else the DOUBLE that holds it.
Value IntegerResult(std::int64_t v) {
  if (v >= std::numeric_limits<std::int32_t>::min() &&
      v <= std::numeric_limits<std::int32_t>::max()) {
    return Value::Long(static_cast<std::int32_t>(v));
  }
  return Value::Double(static_cast<double>(v));
}

std::int64_t UnitsOf(const Value& v) {
  return v.type() == JetType::jetCurrency ? v.CurrencyUnits() : v.AsInteger() * 10000;
}

// Below this magnitude a double rounds to a finite SINGLE.
constexpr double kSingleLimit = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103

__extension__ using Wide = __int128;

// The product of two CURRENCY amounts, exact: their counts of
// ten-thousandths multiplied in 128 bits and rounded half to even to a
// ten-thousandth; with an integer, the count times the integer.
Result<Value> CurrencyProduct(const Value& a, const Value& b) {
  const bool both = a.type() == JetType::jetCurrency && b.type() == JetType::jetCurrency;
  if (!both) {
    const std::int64_t units =
        a.type() == JetType::jetCurrency ? a.CurrencyUnits() : b.CurrencyUnits();
    const std::int64_t factor = a.type() == JetType::jetCurrency ? b.AsInteger() : a.AsInteger();
    std::int64_t product = 0;
    if (__builtin_mul_overflow(units, factor, &product)) return Overflow(Op::multiply);
    return Value::Currency(product);
  }
  const Wide product = static_cast<Wide>(a.CurrencyUnits()) * b.CurrencyUnits();
  Wide units = product / 10000;
  const Wide rest = product % 10000;  // the product's sign
  const Wide twice = rest < 0 ? -2 * rest : 2 * rest;
  if (twice > 10000 || (twice == 10000 && units % 2 != 0)) units += rest < 0 ? -1 : 1;
  if (units > std::numeric_limits<std::int64_t>::max() ||
      units < std::numeric_limits<std::int64_t>::min()) {
    return Overflow(Op::multiply);
  }
  return Value::Currency(static_cast<std::int64_t>(units));
}

// + - * / of numbers where one is a DECIMAL: exact while the result fits.
Result<Value> DecimalArithmetic(Op op, const Value& a, const Value& b) {
  std::optional<Decimal> x = DecimalOf(a);
  std::optional<Decimal> y = DecimalOf(b);
  if (!x || !y) return Overflow(op);
  std::optional<Decimal> result;
  switch (op) {
    case Op::add:
      result = Decimal::Add(*x, *y);
      break;
    case Op::subtract:
      result = Decimal::Subtract(*x, *y);
      break;
    case Op::multiply:
      result = Decimal::Multiply(*x, *y);
      break;
    default:
      if (y->IsZero()) return Status::Semantic(kDivisionByZero);
      result = Decimal::Divide(*x, *y);
      break;
  }
  if (!result) return Overflow(op);
  return Value::Decimal(*result);
}

// + - * of two numbers, in the type that Jet's rules give them.
Result<Value> Arithmetic(Op op, const Value& a, const Value& b) {
  const JetType type = ArithmeticType(op, a.type(), b.type());
  if (type == JetType::jetLong) {
    const std::int64_t x = a.AsInteger();
    const std::int64_t y = b.AsInteger();
    return IntegerResult(op == Op::add ? x + y : op == Op::subtract ? x - y : x * y);
  }
  if (type == JetType::jetDecimal) return DecimalArithmetic(op, a, b);
  if (type == JetType::jetCurrency && op == Op::multiply) return CurrencyProduct(a, b);
  if (type == JetType::jetCurrency) {
    std::int64_t units = 0;
    const bool overflow = op == Op::add ? __builtin_add_overflow(UnitsOf(a), UnitsOf(b), &units)
                                        : __builtin_sub_overflow(UnitsOf(a), UnitsOf(b), &units);
    if (overflow) return Overflow(op);
    return Value::Currency(units);
  }
  const double x = AsNumber(a);
  const double y = AsNumber(b);
  const double result = op == Op::add ? x + y : op == Op::subtract ? x - y : x * y;
  switch (type) {
    case JetType::jetSingle:
      if (!(std::fabs(result) < kSingleLimit)) return Overflow(op);
      return Value::Single(static_cast<float>(result));
    case JetType::jetDateTime:
      if (!(result >= kMinDateSerial && result < kMaxDateSerial + 1e-6)) return DateOverflow(op);
      return Value::DateTime(result);
    default:
      if (!std::isfinite(result)) return Overflow(op);
      return Value::Double(result);
  }
}

bool TextOrNull(const Value& v) { return IsTextType(v.type()) || v.IsNull(); }

Value JoinedText(const Value& a, const Value& b) {
  std::string text = VariantText(a);
  text += VariantText(b);
  if (a.type() == JetType::jetMemo || b.type() == JetType::jetMemo) return Value::Memo(text);
  return Value::Text(text);
}

// An operand of \, Mod and the logical operators: the number rounded half to
// even to a 32-bit integer.
Result<std::int64_t> Operand32(Op op, const Value& v) {
  auto number = NumberOperand(op, v);
  if (!number.ok()) return number.status();
  const double rounded = RoundHalfEven(AsNumber(*number));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return Overflow(op);
  }
  return static_cast<std::int64_t>(rounded);
}

Result<Value> IntegerDivision(Op op, const Value& a, const Value& b) {
  auto x = Operand32(op, a);
  if (!x.ok()) return x.status();
  auto y = Operand32(op, b);
  if (!y.ok()) return y.status();
  if (*y == 0) return Status::Semantic(kDivisionByZero);
  if (op == Op::modulo)
    return Value::Long(static_cast<std::int32_t>(*x % *y));  // the dividend's sign
  const std::int64_t quotient = *x / *y;
  if (quotient > std::numeric_limits<std::int32_t>::max()) return Overflow(op);
  return Value::Long(static_cast<std::int32_t>(quotient));
}

Result<Value> RealOperation(Op op, const Value& a, const Value& b) {
  // A quotient with a DECIMAL is a DECIMAL, to as many digits as it holds.
  if (op == Op::divide && (a.type() == JetType::jetDecimal || b.type() == JetType::jetDecimal)) {
    return DecimalArithmetic(op, a, b);
  }
  const double x = AsNumber(a);
  const double y = AsNumber(b);
  double result = 0;
  if (op == Op::divide) {
    if (y == 0) return Status::Semantic(kDivisionByZero);
    result = x / y;
  } else {
    result = std::pow(x, y);
    if (std::isnan(result)) {
      return Invalid(op, "a negative number cannot be raised to a fractional power");
    }
  }
  if (!std::isfinite(result)) return Overflow(op);
  return Value::Double(result);
}

// The logical operators: both operands known gives the bitwise result; with
// a Null operand, the result is known only when the other operand decides it
// alone (False And Null is False, True Or Null is True, ...).
using Maybe = std::optional<std::int64_t>;

Maybe CombineLogical(Op op, Maybe a, Maybe b) {
  switch (op) {
    case Op::logicalAnd:
      if (a && b) return *a & *b;
      if ((a && *a == 0) || (b && *b == 0)) return 0;
      return std::nullopt;
    case Op::logicalOr:
      if (a && b) return *a | *b;
      if ((a && *a == -1) || (b && *b == -1)) return -1;
      return std::nullopt;
    case Op::logicalXor:
      if (a && b) return *a ^ *b;
      return std::nullopt;
    case Op::logicalEqv:
      if (a && b) return ~(*a ^ *b);
      return std::nullopt;
    default:  // Imp: (Not a) Or b, so False Imp Null and Null Imp True are True
      if (a && b) return ~*a | *b;
      if ((a && *a == 0) || (b && *b == -1)) return -1;
      return std::nullopt;
  }
}

Result<Value> Logical(Op op, const Value& a, const Value& b) {
  Maybe x;
  Maybe y;
  if (!a.IsNull()) {
    auto operand = Operand32(op, a);
    if (!operand.ok()) return operand.status();
    x = *operand;
  }
  if (!b.IsNull()) {
    auto operand = Operand32(op, b);
    if (!operand.ok()) return operand.status();
    y = *operand;
  }
  Maybe result = CombineLogical(op, x, y);
  if (!result) return Value::Null();
  return Value::Long(static_cast<std::int32_t>(*result));
}

bool IsLogical(Op op) {
  return op == Op::logicalAnd || op == Op::logicalOr || op == Op::logicalXor ||
         op == Op::logicalEqv || op == Op::logicalImp;
}

Result<Value> Negate(const Value& a) {
  auto number = NumberOperand(Op::negate, a);
  if (!number.ok()) return number.status();
  const Value& v = *number;
  switch (v.type()) {
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
      // BIT and BYTE have no negative values of their own: SHORT holds them.
      if (v.AsInteger() == std::numeric_limits<std::int16_t>::min()) return Value::Long(32768);
      return Value::Short(static_cast<std::int16_t>(-v.AsInteger()));
    case JetType::jetLong:
      return IntegerResult(-v.AsInteger());
    case JetType::jetCurrency:
      if (v.CurrencyUnits() == std::numeric_limits<std::int64_t>::min()) {
        return Overflow(Op::negate);
      }
      return Value::Currency(-v.CurrencyUnits());
    case JetType::jetSingle:
      return Value::Single(static_cast<float>(-v.AsDouble()));
    case JetType::jetDecimal:
      return Value::Decimal(v.AsDecimal().Negated());
    case JetType::jetDateTime:
      if (!(-v.AsDouble() >= kMinDateSerial && -v.AsDouble() < kMaxDateSerial + 1e-6)) {
        return DateOverflow(Op::negate);
      }
      return Value::DateTime(-v.AsDouble());
    default:
      return Value::Double(-v.AsDouble());
  }
}

}  // namespace

Result<Value> ApplyOperator(Op op, const Value& a, const Value& b) {
  if (op == Op::concat) {
    if (a.IsNull() && b.IsNull()) return Value::Null();
    return JoinedText(a, b);
  }
  if (IsLogical(op)) return Logical(op, a, b);
  if (a.IsNull() || b.IsNull()) return Value::Null();
  // + on two texts concatenates (and with Null gave Null above).
  if (op == Op::add && TextOrNull(a) && TextOrNull(b)) return JoinedText(a, b);
  auto x = NumberOperand(op, a);
  if (!x.ok()) return x;
  auto y = NumberOperand(op, b);
  if (!y.ok()) return y;
  switch (op) {
    case Op::add:
    case Op::subtract:
    case Op::multiply:
      return Arithmetic(op, *x, *y);
    case Op::divide:
    case Op::power:
      return RealOperation(op, *x, *y);
    case Op::integerDivide:
    case Op::modulo:
      return IntegerDivision(op, *x, *y);
    default:
      return Status::Internal("The operator " + OperatorName(op) + " is no arithmetic operator.");
  }
}

Result<Value> ApplyUnaryOperator(Op op, const Value& a) {
  if (a.IsNull()) return Value::Null();
  switch (op) {
    case Op::identity:
      return a;
    case Op::negate:
      return Negate(a);
    case Op::logicalNot: {
      auto x = Operand32(op, a);
      if (!x.ok()) return x.status();
      return Value::Long(static_cast<std::int32_t>(~*x));
    }
    default:
      return Status::Internal("The operator " + OperatorName(op) + " is no unary operator.");
  }
}

}  // namespace engine::functions
