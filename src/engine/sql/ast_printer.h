// A one-line text form of a syntax tree, for tests and for debugging.
//
// Statements print in SQL words with the tree's structure made visible:
// operators in prefix form with parentheses, (+ a (* b c)); joins as
// (a INNER JOIN b ON e); literals by their kind: 5 (Long), 2.5d (Double),
// "x" (Text, quotes doubled), #36526# (DateTime serial), True, False, Null,
// {guid 00112233...} (Guid bytes). Names print as written, in brackets when
// they hold anything but letters, digits and _. TEXT without a written size
// prints as TEXT(255 default).
#pragma once

#include <string>

#include "engine/sql/ast.h"

namespace engine::ast {

std::string PrintStatement(const Statement& statement);
std::string PrintQuery(const Query& query);
std::string PrintExpr(const Expr& expr);

}  // namespace engine::ast
