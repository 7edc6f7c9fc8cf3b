#include "engine/exec/create_table_executor.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_design.h"
#include "engine/exec/table_sql.h"

namespace engine::exec {

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

// The constraints of the statement, each with the fields it covers.
std::vector<PendingConstraint> Constraints(const ast::CreateTable& statement) {
  std::vector<PendingConstraint> constraints;
  for (const ast::ColumnDef& definition : statement.columns) {
    for (const ast::Constraint& constraint : definition.constraints) {
      constraints.push_back({&constraint, {definition.name}});
    }
  }
  for (const ast::Constraint& constraint : statement.constraints) {
    constraints.push_back({&constraint, constraint.columns});
  }
  return constraints;
}

Status Write(sqlite::Connection& connection, const catalog::Catalog& catalog, TableDesign& design) {
  catalog::Table& table = design.table();
  ENGINE_RETURN_IF_ERROR(
      connection.Exec(SqliteTableSql(table, ForeignKeysOf(catalog, table, design.relations()))));
  for (const catalog::Index& index : table.indexes) {
    if (index.rowidKey) continue;  // the table's rowid keeps it
    ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection, table, index));
  }
  ENGINE_RETURN_IF_ERROR(catalog::InsertTable(connection, table));
  for (const catalog::Relation& relation : design.relations()) {
    ENGINE_RETURN_IF_ERROR(catalog::InsertRelation(connection, relation));
  }
  return Status::Ok();
}

}  // namespace

Status ExecuteCreateTable(const Session& session, const ast::CreateTable& statement) {
  ENGINE_RETURN_IF_ERROR(CheckNewObjectName(session.catalog, "table", statement.table));
  if (statement.columns.empty()) {
    return Status::Semantic("Table " + Quote(statement.table) +
                            " has no fields; a table needs at least one.");
  }
  TableDesign design = TableDesign::New(session.catalog, statement.table);
  for (const ast::ColumnDef& definition : statement.columns) {
    ENGINE_RETURN_IF_ERROR(design.AddColumn(definition));
  }
  ENGINE_RETURN_IF_ERROR(design.AddConstraints(Constraints(statement)));
  ENGINE_RETURN_IF_ERROR(design.Finish(true));
  ENGINE_RETURN_IF_ERROR(design.CheckRules(session));
  ENGINE_RETURN_IF_ERROR(Write(session.connection, session.catalog, design));
  // The table and its relations join the catalog in memory.
  for (catalog::Relation& relation : design.relations()) {
    session.catalog.PutRelation(std::move(relation));
  }
  session.catalog.PutTable(std::move(design.table()));
  return Status::Ok();
}

}  // namespace engine::exec
