// The static result types of Jet's functions, as the function table hands
// them to the translator: each takes the static types of the call's
// arguments (jetNull for a Null literal, jetVariant when unknown).
#pragma once

#include <span>

#include "engine/sql/ast.h"
#include "engine/values/jet_type.h"

namespace engine::functions {

using ArgTypes = std::span<const JetType>;

// A fixed type, whatever the arguments.
template <JetType type>
JetType Always(ArgTypes) {
  return type;
}

// The type that two values of these types share when either may be the
// result (IIf's branches, a UNION's fields): the same type, the wider number
// by the widening order (values/jet_type.h), MEMO for TEXT and MEMO,
// LONGBINARY for BINARY and LONGBINARY, the other type when one is Null;
// jetVariant when they differ in kind (a date and a number, say).
JetType CommonType(JetType a, JetType b);

// The type of a value chosen among values of these types (IIf, Switch,
// Choose, Nz): their one type, Null aside; MEMO for TEXT and MEMO; the widest
// of BYTE, SHORT and LONG; jetVariant when they differ in any other way, so
// that each value keeps its own kind (a date chosen lists as a date, a BIT
// as True or False, a SINGLE with its own digits).
JetType ChoiceType(ArgTypes types);

// The type of a number function that keeps its argument's type (Int, Fix,
// Abs, Round): numbers and dates keep theirs, BIT becomes SHORT, text DOUBLE.
JetType NumberLikeFirst(ArgTypes args);
// The first argument's type as it is (Min, Max, First, Last).
JetType SameAsFirst(ArgTypes args);
// IIf: the choice type of the two branches.
JetType IIfType(ArgTypes args);
// Switch: the choice type of the values (arguments 2, 4, 6, ...).
JetType SwitchType(ArgTypes args);
// Choose: the choice type of the choices (arguments 2, 3, ...).
JetType ChooseType(ArgTypes args);
// Nz: the choice type of the value and the replacement ("" when omitted).
JetType NzType(ArgTypes args);
// Sum: jetVariant for integers (LONG while the total fits, DOUBLE beyond),
// CURRENCY for currency, DECIMAL for decimals, DOUBLE otherwise.
JetType SumType(ArgTypes args);
// Avg: CURRENCY for currency, DECIMAL for decimals, DOUBLE otherwise.
JetType AvgType(ArgTypes args);

// The result type of + - * for operands of these types (not two texts under
// +, which concatenate), by Jet's Variant rules: numbers widen by the one
// widening order and integer arithmetic gives LONG (so that BYTE and SHORT
// sums never overflow their type); a date plus or minus a number is a date,
// a date minus a date a number of days (DOUBLE), any other product with a
// date a DOUBLE; a text counts as the DOUBLE it converts to; the Null
// literal takes the other operand's type; jetVariant when either is unknown.
// The translator gives it the static types, the operators the run-time kinds.
JetType ArithmeticType(ast::Op op, JetType a, JetType b);

}  // namespace engine::functions
