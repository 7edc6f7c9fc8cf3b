#include "engine/catalog/schema_executor.h"

namespace engine::catalog {

Status ExecuteSchemaStatement(Connection&, Catalog&, const ast::Statement&) {
  return Status::Internal("Schema statements are not built yet.");
}

Status StoreQuery(Connection&, Catalog&, std::string_view, std::string_view) {
  return Status::Internal("Stored queries are not built yet.");
}

Status DeleteStoredQuery(Connection&, Catalog&, std::string_view) {
  return Status::Internal("Stored queries are not built yet.");
}

}  // namespace engine::catalog
