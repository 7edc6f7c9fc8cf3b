// The translation of a Jet expression to SQLite SQL with Jet's meaning and
// its static Jet type.
//
// Literals become bound parameters; names resolve through the Scope;
// operators follow Jet's Null rules and types (a comparison's value is -1 or
// 0, + on two texts concatenates, a date plus a number is a date, text
// compares in the General order through COLLATE JETGENERAL, comparing a text
// with a number or date is a type mismatch); functions come from the
// function table; subqueries see the scope as their parent.
#pragma once

#include <string>

#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/values/jet_type.h"

namespace engine::translate {

struct TypedSql {
  std::string sql;  // a complete SQLite expression, safe to embed anywhere
  JetType type = JetType::jetVariant;
  // True when `sql` is a SQLite truth value (1, 0 or Null), as a comparison
  // gives before it is made Jet's -1/0. TranslateExpression never answers one.
  bool truth = false;
  // When `type` is jetVariant: SQL that gives the value's own kind (its
  // JetType's number) row by row; empty when the storage class decides.
  std::string kind;
  int scale = -1;  // a DECIMAL's scale when known (a field's); -1: the value's own
};

// The expression as a value: comparisons and logical operators give -1, 0 or
// Null. Fails with a semanticError naming what is wrong (an unknown field or
// function, a wrong number of arguments, a type mismatch, an aggregate where
// none is allowed).
Result<TypedSql> TranslateExpression(const ast::Expr& expr, const Scope& scope,
                                     TranslationContext& context);

// The expression as a condition (WHERE, ON, HAVING): SQL that SQLite reads as
// true, false or Null. Jet's rules are the same as for the value; only the
// form differs.
Result<std::string> TranslateCondition(const ast::Expr& expr, const Scope& scope,
                                       TranslationContext& context);

}  // namespace engine::translate
