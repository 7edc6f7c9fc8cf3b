#include "engine/sql/parser.h"

#include "engine/sql/sql_parser.h"

namespace engine::sql {

Result<ast::Statement> ParseStatement(std::string_view text) {
  return SqlParser(text).ParseStatement();
}

Result<ast::ExprPtr> ParseExpression(std::string_view text) {
  return SqlParser(text).ParseWholeExpression();
}

}  // namespace engine::sql
