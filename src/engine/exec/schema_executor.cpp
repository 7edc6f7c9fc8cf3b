#include "engine/exec/schema_executor.h"

#include <string>
#include <utility>
#include <variant>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/alter_table_executor.h"
#include "engine/exec/create_table_executor.h"
#include "engine/exec/drop_executor.h"
#include "engine/exec/index_executor.h"
#include "engine/exec/make_table.h"
#include "engine/exec/query_runner.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_rules.h"
#include "engine/sql/parser.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::DeleteQuery;
using catalog::InsertQuery;
using catalog::StoredQuery;

using sqlite::Connection;

namespace {

// Deletes the stored query and drops it from the catalog in memory.
Status RemoveStoredQuery(Connection& connection, Catalog& catalog, std::string_view name) {
  const StoredQuery* query = catalog.FindQuery(name);
  if (query == nullptr) {
    return Status::Semantic("Query '" + std::string(name) + "' does not exist.");
  }
  ENGINE_RETURN_IF_ERROR(DeleteQuery(connection, *query));
  catalog.RemoveQuery(name);
  return Status::Ok();
}

// Keeps the query and adds it to the catalog in memory.
Status KeepQuery(Connection& connection, Catalog& catalog, std::string_view name,
                 std::string_view sql) {
  StoredQuery query;
  query.name = std::string(name);
  query.sql = std::string(sql);
  ENGINE_RETURN_IF_ERROR(InsertQuery(connection, query));
  catalog.PutQuery(std::move(query));
  return Status::Ok();
}

// CREATE VIEW and CREATE PROCEDURE: the stored text is checked as
// Database::CreateQuery checks a query definition (a view is a query that
// names only what exists), then kept. A procedure that changes data is
// checked when it runs.
Status CreateStoredQuery(const Session& session, const ast::CreateQuery& create) {
  ENGINE_RETURN_IF_ERROR(
      CheckNewObjectName(session.catalog, create.procedure ? "procedure" : "view", create.name));
  auto parsed = sql::ParseStatement(create.text);
  if (!parsed.ok()) return parsed.status();
  const auto* select = std::get_if<ast::SelectStatement>(&*parsed);
  const bool makesTable = select != nullptr && MakesTable(*select);
  if (!create.procedure && (select == nullptr || makesTable)) {
    return Status::Semantic("The view '" + create.name +
                            "' must be a query that lists records (SELECT or TRANSFORM).");
  }
  if (select != nullptr && !makesTable) ENGINE_RETURN_IF_ERROR(CheckQuery(session, *select));
  return KeepQuery(session.connection, session.catalog, create.name, create.text);
}

Status RunSchemaStatement(const Session& session, const ast::Statement& statement) {
  Connection& connection = session.connection;
  Catalog& catalog = session.catalog;
  if (const auto* create = std::get_if<ast::CreateTable>(&statement)) {
    return ExecuteCreateTable(session, *create);
  }
  if (const auto* index = std::get_if<ast::CreateIndex>(&statement)) {
    return ExecuteCreateIndex(connection, catalog, *index);
  }
  if (const auto* create = std::get_if<ast::CreateQuery>(&statement)) {
    return CreateStoredQuery(session, *create);
  }
  if (const auto* alter = std::get_if<ast::AlterTable>(&statement)) {
    // A table changed in any part of its design: the catalog is read back.
    ENGINE_RETURN_IF_ERROR(ExecuteAlterTable(session, *alter));
    return ReadCatalog(connection, catalog);
  }
  if (const auto* drop = std::get_if<ast::Drop>(&statement)) {
    switch (drop->kind) {
      case ast::DropKind::table:
        return ExecuteDropTable(connection, catalog, *drop);
      case ast::DropKind::index:
        return ExecuteDropIndex(connection, catalog, *drop);
      case ast::DropKind::view:
      case ast::DropKind::procedure:
        return RemoveStoredQuery(connection, catalog, drop->name);
    }
  }
  return Status::Internal("A statement that is no schema statement reached the schema executor.");
}

}  // namespace

bool IsSchemaStatement(const ast::Statement& statement) {
  return std::holds_alternative<ast::CreateTable>(statement) ||
         std::holds_alternative<ast::CreateIndex>(statement) ||
         std::holds_alternative<ast::Drop>(statement) ||
         std::holds_alternative<ast::AlterTable>(statement) ||
         std::holds_alternative<ast::CreateQuery>(statement);
}

// Each statement writes the file, then makes the same change to the catalog
// in memory: reading the whole catalog back would cost more the more the
// schema holds. The rules are made anew from the catalog (a rule may hold a
// table or a stored query that the statement changed). A statement that
// fails part way is rolled back, and the catalog read again, by the caller.
Status ExecuteSchemaStatement(const Session& session, const ast::Statement& statement) {
  ENGINE_RETURN_IF_ERROR(RunSchemaStatement(session, statement));
  return InstallTableRules(session);
}

Status StoreQuery(const Session& session, std::string_view name, std::string_view sql) {
  ENGINE_RETURN_IF_ERROR(CheckNewObjectName(session.catalog, "query", name));
  ENGINE_RETURN_IF_ERROR(KeepQuery(session.connection, session.catalog, name, sql));
  return InstallTableRules(session);
}

Status DeleteStoredQuery(const Session& session, std::string_view name) {
  ENGINE_RETURN_IF_ERROR(RemoveStoredQuery(session.connection, session.catalog, name));
  return InstallTableRules(session);
}

Status ReloadSchema(const Session& session) {
  ENGINE_RETURN_IF_ERROR(ReadCatalog(session.connection, session.catalog));
  return InstallTableRules(session);
}

}  // namespace engine::exec
