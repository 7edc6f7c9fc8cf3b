// The schema statements over SQLite: CREATE TABLE, CREATE INDEX, ALTER
// TABLE, DROP, CREATE VIEW and CREATE PROCEDURE, and the storing and
// deleting of stored queries.
//
// Each function runs inside the caller's transaction and changes the file's
// SQLite schema, the MSys catalog tables and the in-memory catalog::Catalog
// together, and then the rules that enforce the catalog (table_rules.h).
// On failure the caller rolls back and reloads the catalog.
#pragma once

#include <string_view>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine::exec {

// True for the statements ExecuteSchemaStatement runs.
bool IsSchemaStatement(const ast::Statement& statement);

// `statement` holds a CreateTable, CreateIndex, Drop, AlterTable or
// CreateQuery.
Status ExecuteSchemaStatement(const Session& session, const ast::Statement& statement);

// Stores a query text that the caller has already checked against the schema.
Status StoreQuery(const Session& session, std::string_view name, std::string_view sql);
Status DeleteStoredQuery(const Session& session, std::string_view name);

// Reads the catalog from the file into session.catalog and installs its
// rules on the connection.
Status ReloadSchema(const Session& session);

}  // namespace engine::exec
