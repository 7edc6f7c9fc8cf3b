// The Jet text of an expression tree, for descriptions that name an
// expression ("Data type mismatch in criteria expression 'id = "5"'.").
// Subqueries are abbreviated to (SELECT ...).
#pragma once

#include <string>

#include "engine/sql/ast.h"

namespace engine::translate {

std::string ExpressionText(const ast::Expr& expr);

}  // namespace engine::translate
