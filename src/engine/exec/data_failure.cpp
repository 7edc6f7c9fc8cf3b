#include "engine/exec/data_failure.h"

#include <string>
#include <string_view>

#include "engine/exec/data_target.h"

namespace engine::exec {

using catalog::SameName;
using sqlite::Connection;

namespace {

std::string_view ErrorTail(std::string_view message, std::string_view head) {
  auto at = message.find(head);
  return at == std::string_view::npos ? std::string_view() : message.substr(at + head.size());
}

// SQLite names a unique failure by its columns: "t.a, t.b".
std::string ColumnList(const catalog::Table& table, const catalog::Index& index) {
  std::string list;
  for (const catalog::IndexColumn& indexColumn : index.columns) {
    const catalog::Column* column = table.FindColumn(indexColumn.name);
    if (column == nullptr) return {};
    if (!list.empty()) list += ", ";
    list += table.sqliteName + "." + column->sqliteName;
  }
  return list;
}

const catalog::Index* FailedIndex(const catalog::Table& table, std::string_view message) {
  std::string_view tail = ErrorTail(message, "constraint failed: ");
  if (tail.starts_with("index '")) {
    std::string_view name = tail.substr(7, tail.find('\'', 7) - 7);
    for (const catalog::Index& index : table.indexes) {
      if (index.sqliteName == name) return &index;
    }
    return nullptr;
  }
  const catalog::Index* found = nullptr;
  for (const catalog::Index& index : table.indexes) {
    if (!index.unique && !index.primary) continue;
    if (ColumnList(table, index) != tail) continue;
    if (found == nullptr || index.primary) found = &index;
  }
  return found;
}

Status Duplicate(const catalog::Table& table, std::string_view message) {
  std::string text = "The changes you requested to the table '" + table.name +
                     "' were not successful because they would create duplicate values in ";
  const catalog::Index* index = FailedIndex(table, message);
  if (index == nullptr) return Status::Constraint(text + "one of its unique indexes.");
  return Status::Constraint(text + (index->primary ? "the primary key '" : "the index '") +
                            index->name + "'.");
}

// Normally ConvertForStore refuses the Null first, in the same words.
Status NullInRequired(const catalog::Table& table, std::string_view message) {
  std::string_view tail = ErrorTail(message, "constraint failed: ");
  for (const catalog::Column& column : table.columns) {
    if (tail == table.sqliteName + "." + column.sqliteName) {
      return Status::Constraint("Field '" + column.name + "' is required and cannot be Null.");
    }
  }
  return Status::Constraint("A required field of table '" + table.name + "' cannot be Null.");
}

const catalog::Table* TableBySqliteName(const catalog::Catalog& catalog,
                                        const std::vector<const catalog::Relation*>& relations,
                                        bool referenced, std::string_view sqliteName) {
  for (const catalog::Relation* relation : relations) {
    const catalog::Table* table =
        catalog.FindTable(referenced ? relation->referencedTable : relation->table);
    if (table != nullptr && SameName(table->sqliteName, sqliteName)) return table;
  }
  return nullptr;
}

}  // namespace

Status DescribeStepFailure(const Session& session, const catalog::Table& target) {
  sqlite3* db = session.connection.handle();
  int code = sqlite3_extended_errcode(db);
  std::string message = sqlite3_errmsg(db);
  switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return Duplicate(target, message);
    case SQLITE_CONSTRAINT_NOTNULL:
      return NullInRequired(target, message);
    case SQLITE_CONSTRAINT_FUNCTION:
      return Status::Constraint(message);
    case SQLITE_CONSTRAINT_DATATYPE:
      // Every stored value is converted to its column's type first.
      return Status::Internal("A value of the wrong storage class reached table '" + target.name +
                              "': " + message);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return Status::Constraint("The change to table '" + target.name +
                                "' breaks the referential integrity of one of its relations.");
    default:
      break;
  }
  switch (code & 0xff) {
    case SQLITE_READONLY:
      if (session.catalog.FindTable(target.name) == &target) return ReadOnlyDatabase(session);
      return Status::Error(StatusCode::readOnly, "The database file that holds table '" +
                                                     target.name +
                                                     "' is read-only; it cannot be changed.");
    case SQLITE_ERROR:
      // A function of the statement refused its arguments; its message is
      // the description.
      return Status::Semantic(message);
    default:
      return session.connection.LastError();
  }
}

Result<RelationCheck> RelationCheck::Start(const Session& session, const catalog::Table& target,
                                           DataChange change) {
  RelationCheck check(session, target, change);
  const catalog::Catalog& catalog = session.catalog;
  bool asChild = change != DataChange::remove && !catalog.RelationsFrom(target.name).empty();
  bool asParent = change != DataChange::insert && !catalog.RelationsTo(target.name).empty();
  if (!asChild && !asParent) return check;
  auto defer = session.connection.Prepare("PRAGMA defer_foreign_keys = ON");
  if (!defer.ok()) return defer.status();
  ENGINE_RETURN_IF_ERROR(defer->Run());
  check.deferred_ = true;
  return check;
}

Status RelationCheck::Finish() {
  if (!deferred_) return Status::Ok();
  int pending = 0;
  int highest = 0;
  sqlite3_db_status(session_->connection.handle(), SQLITE_DBSTATUS_DEFERRED_FKS, &pending, &highest,
                    0);
  if (pending == 0) return Status::Ok();
  return FindBrokenRelation();
}

// Runs on failure only: asks SQLite which record lacks its related record.
Status RelationCheck::FindBrokenRelation() {
  const catalog::Catalog& catalog = session_->catalog;
  Connection& connection = session_->connection;
  auto check = connection.Prepare("SELECT \"table\", parent FROM pragma_foreign_key_check(?1)");
  if (!check.ok()) return check.status();
  auto firstParentOf = [&](const std::string& child) -> std::string {
    check->Reset();
    check->Bind(1, child);
    while (check->Step()) {
      if (!check->IsNull(1)) return check->Text(1);
    }
    return {};
  };
  if (change_ != DataChange::remove) {
    std::string parent = firstParentOf(target_->sqliteName);
    const catalog::Table* parentTable =
        TableBySqliteName(catalog, catalog.RelationsFrom(target_->name), true, parent);
    if (parentTable != nullptr) {
      return Status::Constraint(
          "You cannot add or change a record because a related record is required in table '" +
          parentTable->name + "'.");
    }
  }
  if (change_ != DataChange::insert) {
    for (const catalog::Relation* relation : catalog.RelationsTo(target_->name)) {
      const catalog::Table* child = catalog.FindTable(relation->table);
      if (child == nullptr) continue;
      std::string parent = firstParentOf(child->sqliteName);
      if (!parent.empty() && SameName(parent, target_->sqliteName)) {
        return Status::Constraint("The record cannot be deleted or changed because table '" +
                                  child->name + "' includes related records.");
      }
    }
  }
  return Status::Constraint("The change to table '" + target_->name +
                            "' breaks the referential integrity of one of its relations.");
}

}  // namespace engine::exec
