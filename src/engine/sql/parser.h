// The Jet SQL parser: statement text to syntax tree.
//
// Accepts every statement the engine runs (CREATE TABLE, CREATE INDEX, DROP,
// INSERT, UPDATE, DELETE, SELECT with UNION, TRANSFORM, PARAMETERS). A
// trailing -- comment is ignored. A text that is not valid Jet SQL fails with
// a syntaxError whose description names what was wrong and where, e.g.
// "Syntax error in CREATE TABLE statement near 'x'.".
#pragma once

#include <string_view>

#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine::sql {

Result<ast::Statement> ParseStatement(std::string_view text);

// One expression and nothing after it: the text of a DEFAULT value or a
// CHECK condition as the catalog keeps it.
Result<ast::ExprPtr> ParseExpression(std::string_view text);

}  // namespace engine::sql
