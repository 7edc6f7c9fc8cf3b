#include "engine/exec/schema_executor.h"

#include <string>
#include <utility>
#include <variant>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/create_table_executor.h"
#include "engine/exec/drop_executor.h"
#include "engine/exec/index_executor.h"
#include "engine/exec/schema_rules.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::DeleteQuery;
using catalog::InsertQuery;
using catalog::StoredQuery;

using sqlite::Connection;

namespace {

Status RunSchemaStatement(Connection& connection, Catalog& catalog,
                          const ast::Statement& statement) {
  if (const auto* create = std::get_if<ast::CreateTable>(&statement)) {
    return ExecuteCreateTable(connection, catalog, *create);
  }
  if (const auto* index = std::get_if<ast::CreateIndex>(&statement)) {
    return ExecuteCreateIndex(connection, catalog, *index);
  }
  if (const auto* drop = std::get_if<ast::Drop>(&statement)) {
    switch (drop->kind) {
      case ast::DropKind::table:
        return ExecuteDropTable(connection, catalog, *drop);
      case ast::DropKind::index:
        return ExecuteDropIndex(connection, catalog, *drop);
      case ast::DropKind::view:
        return DeleteStoredQuery(connection, catalog, drop->name);
    }
  }
  return Status::Internal("A statement that is no schema statement reached the schema executor.");
}

}  // namespace

// Each statement writes the file, then makes the same change to the catalog
// in memory: reading the whole catalog back would cost more the more the
// schema holds. A statement that fails part way is rolled back, and the
// catalog read again, by the caller.
Status ExecuteSchemaStatement(Connection& connection, Catalog& catalog,
                              const ast::Statement& statement) {
  return RunSchemaStatement(connection, catalog, statement);
}

Status StoreQuery(Connection& connection, Catalog& catalog, std::string_view name,
                  std::string_view sql) {
  ENGINE_RETURN_IF_ERROR(CheckNewObjectName(catalog, "query", name));
  StoredQuery query;
  query.name = std::string(name);
  query.sql = std::string(sql);
  ENGINE_RETURN_IF_ERROR(InsertQuery(connection, query));
  catalog.PutQuery(std::move(query));
  return Status::Ok();
}

Status DeleteStoredQuery(Connection& connection, Catalog& catalog, std::string_view name) {
  const StoredQuery* query = catalog.FindQuery(name);
  if (query == nullptr) {
    return Status::Semantic("Query '" + std::string(name) + "' does not exist.");
  }
  ENGINE_RETURN_IF_ERROR(DeleteQuery(connection, *query));
  catalog.RemoveQuery(name);
  return Status::Ok();
}

}  // namespace engine::exec
