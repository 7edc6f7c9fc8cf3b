// The translation of a whole query (one SELECT or several joined by UNION,
// with the closing ORDER BY) to one SQLite SELECT, with Jet's result field
// names and a static Jet type per field. Used for cursors, derived tables,
// stored queries used as sources, subqueries and INSERT ... SELECT.
#pragma once

#include <string>
#include <vector>

#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/translate/parameter_scope.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/values/jet_type.h"

namespace engine::translate {

struct ResultField {
  std::string name;     // Jet's result name: the field's name, alias, t.f or Expr1000
  std::string sqlName;  // the column name in the translated SELECT (unquoted)
  JetType type = JetType::jetVariant;
  // For a field of jetVariant type: the column (unquoted) that gives each
  // value's own kind, its JetType's number; empty when the storage class
  // decides. The SELECT lists these columns after all the fields, in the
  // fields' order.
  std::string kindSqlName;
  // The table field that the result field is, as it stands in its table
  // (nullptr for any other expression, and for the fields of a UNION): a
  // make-table query gives its new field the same type and size.
  const catalog::Column* column = nullptr;
  // A DECIMAL field's scale when the query knows it (a field's, or the Sum
  // of one): its values list with that many decimals. -1: their own.
  int scale = -1;
  // A field that is a column of a table, its values as the table stores
  // them: that column, its table, and the SQLite schema of its table ("main"
  // or an attached file's). nullptr for any other field.
  const catalog::Column* storedColumn = nullptr;
  std::string storedSchema;
  const catalog::Table* storedTable = nullptr;
};

struct TranslatedQuery {
  std::string sql;  // one SQLite SELECT, without a trailing ';'
  std::vector<ResultField> fields;
};

// `parent` is the scope of the statement around a subquery (nullptr for a
// query of its own). A SELECT ... INTO is refused: it makes a table, which a
// query that lists records cannot do.
Result<TranslatedQuery> TranslateQuery(const ast::Query& query, const Scope* parent,
                                       TranslationContext& context);

// A whole SELECT statement, its declared parameters met as `binding` says
// (parameter_scope.h: refused by default); a TRANSFORM crosstab becomes a
// SELECT with one column per pivot value.
Result<TranslatedQuery> TranslateSelectStatement(const ast::SelectStatement& statement,
                                                 TranslationContext& context,
                                                 const ParameterBinding& binding = {});

}  // namespace engine::translate
