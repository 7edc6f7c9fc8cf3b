#include "engine/exec/create_table_executor.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/catalog/sqlite_names.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_sql.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckJetName;
using catalog::Column;
using catalog::FoldName;
using catalog::Index;
using catalog::IndexColumn;
using catalog::InsertRelation;
using catalog::InsertTable;
using catalog::Relation;
using catalog::SqliteColumnName;
using catalog::SqliteIndexName;
using catalog::SqliteTableName;
using catalog::Table;

using sqlite::Connection;

namespace {

constexpr int kMaxTextSize = 255;
constexpr int kMaxBinarySize = 510;

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

// "constraint 'fk'" at the start of a sentence.
std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text;
}

std::string TypeWord(const ast::TypeSpec& type) {
  return type.keyword.empty() ? std::string(JetTypeName(type.type)) : type.keyword;
}

// A constraint with the fields it covers: a column constraint covers its column.
struct PendingConstraint {
  const ast::Constraint* constraint;
  std::vector<std::string> fields;
};

class TableBuilder {
 public:
  TableBuilder(const Catalog& catalog, const ast::CreateTable& statement)
      : catalog_(catalog), statement_(statement) {}

  Status Build() {
    ENGINE_RETURN_IF_ERROR(CheckNewObjectName(catalog_, "table", statement_.table));
    table_.name = statement_.table;
    table_.sqliteName = SqliteTableName(statement_.table);
    if (statement_.columns.empty()) {
      return Status::Semantic("Table " + Quote(table_.name) +
                              " has no fields; a table needs at least one.");
    }
    for (const ast::ColumnDef& definition : statement_.columns) {
      ENGINE_RETURN_IF_ERROR(AddColumn(definition));
    }
    CollectConstraints();
    for (const PendingConstraint& pending : constraints_) {
      if (pending.constraint->kind != ast::ConstraintKind::references &&
          pending.constraint->kind != ast::ConstraintKind::foreignKey) {
        ENGINE_RETURN_IF_ERROR(AddKey(pending));
      }
    }
    for (const PendingConstraint& pending : constraints_) {
      if (pending.constraint->kind == ast::ConstraintKind::references ||
          pending.constraint->kind == ast::ConstraintKind::foreignKey) {
        ENGINE_RETURN_IF_ERROR(AddRelation(pending));
      }
    }
    MarkKeyFieldsRequired();
    MarkRowidKey();
    return Status::Ok();
  }

  Status Write(Connection& connection) {
    ENGINE_RETURN_IF_ERROR(connection.Exec(TableSql()));
    for (const Index& index : table_.indexes) {
      if (index.rowidKey) continue;  // the table's rowid keeps it
      ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(connection, table_, index));
    }
    ENGINE_RETURN_IF_ERROR(InsertTable(connection, table_));
    for (const Relation& relation : relations_) {
      ENGINE_RETURN_IF_ERROR(InsertRelation(connection, relation));
    }
    return Status::Ok();
  }

  // After Write: the table and its relations join the catalog in memory.
  void Publish(Catalog& catalog) {
    catalog.PutTable(std::move(table_));
    for (Relation& relation : relations_) catalog.PutRelation(std::move(relation));
  }

 private:
  Status AddColumn(const ast::ColumnDef& definition) {
    ENGINE_RETURN_IF_ERROR(CheckJetName("field", definition.name));
    if (const Column* twin = table_.FindColumn(definition.name)) {
      return Status::Semantic("Table " + Quote(table_.name) + " names the field " +
                              Quote(twin->name) + " twice.");
    }
    const ast::TypeSpec& type = definition.type;
    const std::string field = "Field " + Quote(definition.name) + " of table " + Quote(table_.name);
    if (type.valueType) {
      return Status::Semantic(field + " cannot have the type VALUE: it is no field type.");
    }
    Column column;
    column.name = definition.name;
    column.sqliteName = SqliteColumnName(definition.name);
    column.type = type.type;
    column.counter = type.counter;
    column.notNull = definition.notNull;
    if (type.type == JetType::jetText) {
      if (type.size < 1 || type.size > kMaxTextSize) {
        return Status::Semantic(field + " cannot be " + TypeWord(type) + "(" +
                                std::to_string(type.size) +
                                "): a TEXT field holds 1 to 255 characters.");
      }
      column.size = type.size;
    } else if (type.type == JetType::jetDecimal) {
      if (type.precision < 1 || type.precision > Decimal::kMaxPrecision || type.scale < 0 ||
          type.scale > type.precision) {
        return Status::Semantic(field + " cannot be " + TypeWord(type) + "(" +
                                std::to_string(type.precision) + ", " + std::to_string(type.scale) +
                                "): a DECIMAL field has a precision of 1 to 28 digits and a scale "
                                "of 0 to its precision.");
      }
      column.precision = type.precision;
      column.scale = type.scale;
    } else if (type.type == JetType::jetBinary) {
      if (type.size < 1 || type.size > kMaxBinarySize) {
        return Status::Semantic(field + " cannot be " + TypeWord(type) + "(" +
                                std::to_string(type.size) +
                                "): a BINARY field holds 1 to 510 bytes.");
      }
      column.size = type.size;
    }
    if (column.counter) {
      if (const Column* other = table_.CounterColumn()) {
        return Status::Semantic("Table " + Quote(table_.name) +
                                " cannot have two COUNTER fields (" + Quote(other->name) + " and " +
                                Quote(column.name) + ").");
      }
    }
    table_.columns.push_back(std::move(column));
    return Status::Ok();
  }

  void CollectConstraints() {
    for (const ast::ColumnDef& definition : statement_.columns) {
      for (const ast::Constraint& constraint : definition.constraints) {
        constraints_.push_back({&constraint, {definition.name}});
      }
    }
    for (const ast::Constraint& constraint : statement_.constraints) {
      constraints_.push_back({&constraint, constraint.columns});
    }
  }

  // An index name of the table; a constraint without a name gets one.
  Result<std::string> IndexName(const PendingConstraint& pending, std::string_view fallback) {
    std::string name = pending.constraint->name;
    if (name.empty()) {
      name = std::string(fallback);
      for (int n = 1; table_.FindIndex(name) != nullptr; ++n) {
        name = std::string(fallback) + std::to_string(n);
      }
    }
    ENGINE_RETURN_IF_ERROR(CheckJetName("constraint", name));
    if (const Index* twin = table_.FindIndex(name)) {
      return Status::Semantic("Table " + Quote(table_.name) + " cannot have two indexes named " +
                              Quote(twin->name) + ".");
    }
    return name;
  }

  std::string Owner(const std::string& name) const { return "constraint " + Quote(name); }

  Status AddKey(const PendingConstraint& pending) {
    const ast::Constraint& constraint = *pending.constraint;
    const std::string label = constraint.name.empty() ? "a constraint" : Owner(constraint.name);
    if (pending.fields.empty()) {
      return Status::Semantic("Constraint " + Quote(constraint.name) + " of table " +
                              Quote(table_.name) + " names no fields.");
    }
    auto fields = ResolveFields(table_, pending.fields, label);
    if (!fields.ok()) return fields.status();
    if (constraint.kind == ast::ConstraintKind::notNull) {
      for (Column& column : table_.columns) {
        for (const std::string& field : *fields) {
          if (FoldName(column.name) == FoldName(field)) column.notNull = true;
        }
      }
      return Status::Ok();
    }
    const bool primary = constraint.kind == ast::ConstraintKind::primaryKey;
    auto name = IndexName(pending, primary ? "PrimaryKey" : (*fields)[0]);
    if (!name.ok()) return name.status();
    if (primary) {
      if (const Index* existing = table_.PrimaryKey()) {
        return Status::Semantic("Table " + Quote(table_.name) + " cannot have two primary keys (" +
                                Quote(existing->name) + " and " + Quote(*name) + ").");
      }
    }
    Index index;
    index.name = *name;
    index.sqliteName = SqliteIndexName(table_.sqliteName, index.name);
    for (const std::string& field : *fields) index.columns.push_back({field, false});
    index.primary = primary;
    index.unique = true;
    table_.indexes.push_back(std::move(index));
    return Status::Ok();
  }

  // The referenced table: the table being made (a relation to itself) or a
  // user's table of the catalog.
  Result<const Table*> ReferencedTable(const ast::Constraint& constraint) {
    if (FoldName(constraint.referencedTable) == FoldName(table_.name)) return &table_;
    const Table* table = catalog_.FindTable(constraint.referencedTable);
    if (table == nullptr) {
      return Status::Semantic("Table " + Quote(constraint.referencedTable) + " referenced by " +
                              Owner(constraint.name) + " does not exist.");
    }
    if (table->system) {
      return Status::Semantic("A relation cannot reference the catalog table " +
                              Quote(table->name) + ".");
    }
    return table;
  }

  Result<std::string> RelationName(const ast::Constraint& constraint, const Table& parent) {
    std::string name = constraint.name;
    if (name.empty()) {
      std::string base = parent.name + table_.name;
      name = base;
      for (int n = 1; catalog_.NameInUse(name) || HasRelation(name); ++n) {
        name = base + std::to_string(n);
      }
    }
    ENGINE_RETURN_IF_ERROR(CheckNewObjectName(catalog_, "relation", name));
    if (FoldName(name) == FoldName(table_.name)) {
      return Status::Semantic("The relation " + Quote(name) +
                              " cannot bear the name of its own table.");
    }
    if (HasRelation(name)) {
      return Status::Semantic("Table " + Quote(table_.name) + " cannot have two relations named " +
                              Quote(name) + ".");
    }
    return name;
  }

  bool HasRelation(const std::string& name) const {
    for (const Relation& relation : relations_) {
      if (FoldName(relation.name) == FoldName(name)) return true;
    }
    return false;
  }

  Status AddRelation(const PendingConstraint& pending) {
    const ast::Constraint& constraint = *pending.constraint;
    auto parent = ReferencedTable(constraint);
    if (!parent.ok()) return parent.status();
    const Table& referenced = **parent;
    auto name = RelationName(constraint, referenced);
    if (!name.ok()) return name.status();
    const std::string owner = Owner(*name);
    auto fields = ResolveFields(table_, pending.fields, owner);
    if (!fields.ok()) return fields.status();

    std::vector<std::string> wanted = constraint.referencedColumns;
    if (wanted.empty()) {
      const Index* key = referenced.PrimaryKey();
      if (key == nullptr) {
        return Status::Semantic("Table " + Quote(referenced.name) + " has no primary key, so " +
                                owner + " must name the fields it references.");
      }
      for (const IndexColumn& column : key->columns) wanted.push_back(column.name);
    }
    auto referencedFields = ResolveFields(referenced, wanted, owner);
    if (!referencedFields.ok()) return referencedFields.status();
    if (referencedFields->size() != fields->size()) {
      return Status::Semantic(Capitalized(owner) + " relates " + std::to_string(fields->size()) +
                              " field(s) of table " + Quote(table_.name) + " to " +
                              std::to_string(referencedFields->size()) + " field(s) of table " +
                              Quote(referenced.name) + "; the counts must match.");
    }
    if (FindReferenceableIndex(referenced, *referencedFields) == nullptr) {
      return Status::Semantic("The fields " + QuotedList(*referencedFields) + " of table " +
                              Quote(referenced.name) + " have no unique index, so " + owner +
                              " cannot reference them.");
    }
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const Column* child = table_.FindColumn((*fields)[i]);
      const Column* key = referenced.FindColumn((*referencedFields)[i]);
      if (child->type != key->type) {
        return Status::Semantic(Capitalized(owner) + " cannot relate field " + Quote(child->name) +
                                " (" + std::string(JetTypeName(child->type)) + ") to field " +
                                Quote(key->name) + " (" + std::string(JetTypeName(key->type)) +
                                ") of table " + Quote(referenced.name) + ": their types differ.");
      }
    }
    if (const Index* twin = table_.FindIndex(*name)) {
      return Status::Semantic("Table " + Quote(table_.name) + " cannot have two indexes named " +
                              Quote(twin->name) + ".");
    }
    Relation relation;
    relation.name = *name;
    relation.table = table_.name;
    relation.columns = *fields;
    relation.referencedTable = referenced.name;
    relation.referencedColumns = *referencedFields;

    Index index;
    index.name = *name;
    index.sqliteName = SqliteIndexName(table_.sqliteName, index.name);
    for (const std::string& field : *fields) index.columns.push_back({field, false});
    index.foreign = true;
    table_.indexes.push_back(std::move(index));
    relations_.push_back(std::move(relation));
    return Status::Ok();
  }

  // The fields of a primary key made with the table are required for good,
  // in the catalog and in SQLite alike.
  void MarkKeyFieldsRequired() {
    if (const Index* key = table_.PrimaryKey()) {
      for (const IndexColumn& field : key->columns) {
        for (Column& column : table_.columns) {
          if (FoldName(column.name) == FoldName(field.name)) column.notNull = true;
        }
      }
    }
    for (Column& column : table_.columns) column.required = column.notNull;
  }

  // The primary key the rowid can keep: one ascending LONG field.
  void MarkRowidKey() {
    for (Index& index : table_.indexes) index.rowidKey = FitsRowid(table_, index);
  }

  std::string TableSql() const {
    std::vector<ForeignKeySql> keys;
    for (const Relation& relation : relations_) {
      const Table* parent = FoldName(relation.referencedTable) == FoldName(table_.name)
                                ? &table_
                                : catalog_.FindTable(relation.referencedTable);
      keys.push_back({&relation, parent});
    }
    return SqliteTableSql(table_, keys);
  }

  const Catalog& catalog_;
  const ast::CreateTable& statement_;
  Table table_;
  std::vector<PendingConstraint> constraints_;
  std::vector<Relation> relations_;
};

}  // namespace

Status ExecuteCreateTable(Connection& connection, Catalog& catalog,
                          const ast::CreateTable& statement) {
  TableBuilder builder(catalog, statement);
  ENGINE_RETURN_IF_ERROR(builder.Build());
  ENGINE_RETURN_IF_ERROR(builder.Write(connection));
  builder.Publish(catalog);
  return Status::Ok();
}

}  // namespace engine::exec
