#include "engine/sql/parser.h"

namespace engine::sql {

Result<ast::Statement> ParseStatement(std::string_view) {
  return Status::Internal("The Jet SQL parser is not built yet.");
}

}  // namespace engine::sql
