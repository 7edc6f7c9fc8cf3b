// TableDesign: the design of one table being made (CREATE TABLE) or changed
// (ALTER TABLE): its fields, indexes, CHECK constraints and the relations
// whose foreign table it is, each added as the statement gives it and
// checked as Jet checks it, before anything is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"

namespace engine::exec {

// A constraint with the fields it covers: a column constraint covers its
// column, a table constraint the fields it lists.
struct PendingConstraint {
  const ast::Constraint* constraint;
  std::vector<std::string> fields;
};

class TableDesign {
 public:
  // A new table of that name, with nothing yet; its name is not checked.
  static TableDesign New(const catalog::Catalog& catalog, std::string_view name);
  // The design of a table of the catalog, with its relations, to change.
  static TableDesign Of(const catalog::Catalog& catalog, const catalog::Table& table);

  // Adds a field at the end. Refuses, naming it: an invalid name, a name
  // the table has, the VALUE type, an invalid TEXT or BINARY size, a second
  // COUNTER, a COUNTER seed beyond a LONG or an increment below 1.
  Status AddColumn(const ast::ColumnDef& definition);
  // Adds the keys first, then the CHECK constraints, then the relations.
  // Refuses: an unknown field, a second primary key, a clash of index or
  // constraint names, a reference to a missing table, to fields without a
  // unique index or of another type, ON UPDATE SET NULL.
  Status AddConstraints(const std::vector<PendingConstraint>& constraints);
  // For a new table makes the fields of its primary key required for good
  // and lets the rowid keep a key of one LONG field; for a table changed,
  // a field is required as the catalog derives it (declared so, or in a
  // primary key or DISALLOW NULL index). Refuses SET NULL on a required
  // field.
  Status Finish(bool newTable);
  // The defaults store into their fields and the checks are conditions of
  // the table's records.
  Status CheckRules(const Session& session) const;

  catalog::Table& table() { return table_; }
  const catalog::Table& table() const { return table_; }
  std::vector<catalog::Relation>& relations() { return relations_; }
  const std::vector<catalog::Relation>& relations() const { return relations_; }

 private:
  explicit TableDesign(const catalog::Catalog& catalog) : catalog_(&catalog) {}

  Status SetNumbering(const std::string& field, const ast::TypeSpec& type);
  static bool IsKey(ast::ConstraintKind kind);
  Status AddCheck(const ast::Constraint& constraint);
  // An index, relation or CHECK constraint of the table bears the name.
  bool NameTaken(const std::string& name) const;
  // An index name of the table; a constraint without a name gets one.
  Result<std::string> IndexName(const PendingConstraint& pending, std::string_view fallback);
  static std::string Owner(const std::string& name);
  Status AddKey(const PendingConstraint& pending);
  // The referenced table: the table itself (a relation to itself) or a
  // user's table of the catalog.
  Result<const catalog::Table*> ReferencedTable(const ast::Constraint& constraint);
  Result<std::string> RelationName(const ast::Constraint& constraint, const catalog::Table& parent);
  bool HasRelation(const std::string& name) const;
  Status AddRelation(const PendingConstraint& pending);
  // ON UPDATE and ON DELETE as the relation's flags. Jet sets foreign fields
  // to Null only when the referenced record is deleted.
  static Status SetActions(const ast::Constraint& constraint, const std::string& owner,
                           catalog::Relation& relation);
  // A relation that sets its foreign fields to Null needs fields that may be
  // Null.
  Status CheckNullableForeignFields() const;
  // The fields of a primary key are required for good, in the catalog and
  // in SQLite alike.
  void MarkKeyFieldsRequired();
  // The primary key the rowid can keep: one ascending LONG field.
  void MarkRowidKey();

  const catalog::Catalog* catalog_;
  catalog::Table table_;
  std::vector<catalog::Relation> relations_;
};

}  // namespace engine::exec
