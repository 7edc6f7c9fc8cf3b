#include "engine/translate/query_runner.h"

namespace engine::translate {

Result<std::unique_ptr<Cursor>> OpenCursor(Database&, const ast::SelectStatement&) {
  return Status::Internal("Queries are not built yet.");
}

Status CheckQuery(Database&, const ast::SelectStatement&) {
  return Status::Internal("Queries are not built yet.");
}

}  // namespace engine::translate
