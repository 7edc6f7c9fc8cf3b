#include "engine/exec/table_design.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalog/sqlite_names.h"
#include "engine/exec/default_value.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_rules.h"
#include "engine/values/decimal.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckConstraint;
using catalog::CheckJetName;
using catalog::Column;
using catalog::FoldName;
using catalog::Index;
using catalog::IndexColumn;
using catalog::Relation;
using catalog::SqliteColumnName;
using catalog::SqliteIndexName;
using catalog::SqliteTableName;
using catalog::Table;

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

// The index covers exactly these fields, in this order.
bool SameFields(const Index& index, const std::vector<std::string>& fields) {
  if (index.columns.size() != fields.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (FoldName(index.columns[i].name) != FoldName(fields[i])) return false;
  }
  return true;
}

std::string TypeWord(const ast::TypeSpec& type) {
  return type.keyword.empty() ? std::string(JetTypeName(type.type)) : type.keyword;
}

// DECIMAL(precision, scale): Jet 4 keeps up to 28 digits, of which the scale
// are after the point.
Status SetDecimalParts(const std::string& field, const ast::TypeSpec& type, Column& column) {
  if (type.precision < 1 || type.precision > Decimal::kMaxPrecision || type.scale < 0 ||
      type.scale > type.precision) {
    return Status::Semantic(field + " cannot be " + TypeWord(type) + "(" +
                            std::to_string(type.precision) + ", " + std::to_string(type.scale) +
                            "): a DECIMAL field has a precision of 1 to 28 digits and a scale "
                            "of 0 to its precision.");
  }
  column.precision = type.precision;
  column.scale = type.scale;
  return Status::Ok();
}

}  // namespace

TableDesign TableDesign::New(const Catalog& catalog, std::string_view name) {
  TableDesign design(catalog);
  design.table_.name = std::string(name);
  design.table_.sqliteName = SqliteTableName(name);
  return design;
}

TableDesign TableDesign::Of(const Catalog& catalog, const Table& table) {
  TableDesign design(catalog);
  design.table_ = table;
  for (const Relation* relation : catalog.RelationsFrom(table.name)) {
    design.relations_.push_back(*relation);
  }
  return design;
}

Status TableDesign::AddConstraints(const std::vector<PendingConstraint>& constraints) {
  for (const PendingConstraint& pending : constraints) {
    if (IsKey(pending.constraint->kind)) ENGINE_RETURN_IF_ERROR(AddKey(pending));
  }
  for (const PendingConstraint& pending : constraints) {
    if (pending.constraint->kind == ast::ConstraintKind::check) {
      ENGINE_RETURN_IF_ERROR(AddCheck(*pending.constraint));
    }
  }
  for (const PendingConstraint& pending : constraints) {
    if (pending.constraint->kind == ast::ConstraintKind::references ||
        pending.constraint->kind == ast::ConstraintKind::foreignKey) {
      ENGINE_RETURN_IF_ERROR(AddRelation(pending));
    }
  }
  return Status::Ok();
}

Status TableDesign::Finish(bool newTable) {
  if (newTable) {
    MarkKeyFieldsRequired();
  } else {
    catalog::DeriveRequired(table_);
  }
  ENGINE_RETURN_IF_ERROR(CheckNullableForeignFields());
  if (newTable) MarkRowidKey();
  return Status::Ok();
}

Status TableDesign::CheckRules(const Session& session) const {
  for (const Column& column : table_.columns) {
    if (!column.defaultValue.empty()) {
      ENGINE_RETURN_IF_ERROR(CheckDefault(session, table_, column));
    }
  }
  RulesHost host(session.catalog);
  translate::TranslationContext context(host);
  for (const CheckConstraint& check : table_.checks) {
    auto condition = TranslateCheck(table_, check, "new", context);
    if (!condition.ok()) return condition.status();
  }
  return Status::Ok();
}

Status TableDesign::AddColumn(const ast::ColumnDef& definition) {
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
  column.defaultValue = definition.defaultText;
  if (type.type == JetType::jetText) {
    if (type.size < 1 || type.size > kMaxTextSize) {
      return Status::Semantic(field + " cannot be " + TypeWord(type) + "(" +
                              std::to_string(type.size) +
                              "): a TEXT field holds 1 to 255 characters.");
    }
    column.size = type.size;
  } else if (type.type == JetType::jetDecimal) {
    ENGINE_RETURN_IF_ERROR(SetDecimalParts(field, type, column));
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
      return Status::Semantic("Table " + Quote(table_.name) + " cannot have two COUNTER fields (" +
                              Quote(other->name) + " and " + Quote(column.name) + ").");
    }
    ENGINE_RETURN_IF_ERROR(SetNumbering(field, type));
  }
  table_.columns.push_back(std::move(column));
  return Status::Ok();
}

Status TableDesign::SetNumbering(const std::string& field, const ast::TypeSpec& type) {
  if (!type.hasSeed) return Status::Ok();
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  if (type.seed < kLowest || type.seed > kHighest) {
    return Status::Semantic(field + " cannot start at " + std::to_string(type.seed) +
                            ": a COUNTER's numbers are LONG values.");
  }
  if (type.increment < 1 || type.increment > kHighest) {
    return Status::Semantic(field + " cannot count in steps of " + std::to_string(type.increment) +
                            ": a COUNTER's increment is a LONG value of at least 1.");
  }
  table_.nextCounter = type.seed;
  table_.counterIncrement = type.increment;
  return Status::Ok();
}

bool TableDesign::IsKey(ast::ConstraintKind kind) {
  return kind == ast::ConstraintKind::primaryKey || kind == ast::ConstraintKind::unique ||
         kind == ast::ConstraintKind::notNull;
}

Status TableDesign::AddCheck(const ast::Constraint& constraint) {
  std::string name = constraint.name;
  if (name.empty()) {
    name = "Check";
    for (int n = 1; NameTaken(name); ++n) name = "Check" + std::to_string(n);
  }
  ENGINE_RETURN_IF_ERROR(CheckJetName("constraint", name));
  if (NameTaken(name)) {
    return Status::Semantic("Table " + Quote(table_.name) + " cannot have two constraints named " +
                            Quote(name) + ".");
  }
  table_.checks.push_back(CheckConstraint{name, constraint.checkText});
  return Status::Ok();
}

bool TableDesign::NameTaken(const std::string& name) const {
  return table_.FindIndex(name) != nullptr || table_.FindCheck(name) != nullptr ||
         HasRelation(name);
}

Result<std::string> TableDesign::IndexName(const PendingConstraint& pending,
                                           std::string_view fallback) {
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

std::string TableDesign::Owner(const std::string& name) { return "constraint " + Quote(name); }

Status TableDesign::AddKey(const PendingConstraint& pending) {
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

Result<const Table*> TableDesign::ReferencedTable(const ast::Constraint& constraint) {
  if (FoldName(constraint.referencedTable) == FoldName(table_.name)) return &table_;
  const Table* table = catalog_->FindTable(constraint.referencedTable);
  if (table == nullptr) {
    return Status::Semantic("Table " + Quote(constraint.referencedTable) + " referenced by " +
                            Owner(constraint.name) + " does not exist.");
  }
  if (table->system) {
    return Status::Semantic("A relation cannot reference the catalog table " + Quote(table->name) +
                            ".");
  }
  return table;
}

Result<std::string> TableDesign::RelationName(const ast::Constraint& constraint,
                                              const Table& parent) {
  std::string name = constraint.name;
  if (name.empty()) {
    std::string base = parent.name + table_.name;
    name = base;
    for (int n = 1; catalog_->NameInUse(name) || HasRelation(name); ++n) {
      name = base + std::to_string(n);
    }
  }
  ENGINE_RETURN_IF_ERROR(CheckNewObjectName(*catalog_, "relation", name));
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

bool TableDesign::HasRelation(const std::string& name) const {
  for (const Relation& relation : relations_) {
    if (FoldName(relation.name) == FoldName(name)) return true;
  }
  return false;
}

Status TableDesign::AddRelation(const PendingConstraint& pending) {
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
  // An index of the relation's name on its foreign fields is the relation's
  // own, as Access writes both when it exports a relation.
  Index* own = nullptr;
  for (Index& index : table_.indexes) {
    if (FoldName(index.name) != FoldName(*name)) continue;
    if (!SameFields(index, *fields)) {
      return Status::Semantic("Table " + Quote(table_.name) + " cannot have two indexes named " +
                              Quote(index.name) + ".");
    }
    own = &index;
  }
  Relation relation;
  relation.name = *name;
  relation.table = table_.name;
  relation.columns = *fields;
  relation.referencedTable = referenced.name;
  relation.referencedColumns = *referencedFields;
  ENGINE_RETURN_IF_ERROR(SetActions(constraint, owner, relation));

  if (own != nullptr) {
    own->foreign = true;
  } else {
    Index index;
    index.name = *name;
    index.sqliteName = SqliteIndexName(table_.sqliteName, index.name);
    for (const std::string& field : *fields) index.columns.push_back({field, false});
    index.foreign = true;
    table_.indexes.push_back(std::move(index));
  }
  relations_.push_back(std::move(relation));
  return Status::Ok();
}

Status TableDesign::SetActions(const ast::Constraint& constraint, const std::string& owner,
                               Relation& relation) {
  if (constraint.onUpdate == ast::ReferentialAction::setNull) {
    return Status::Semantic(Capitalized(owner) +
                            " cannot use ON UPDATE SET NULL: a relation sets its foreign "
                            "fields to Null only when the referenced record is deleted (ON "
                            "DELETE SET NULL); ON UPDATE takes CASCADE or NO ACTION.");
  }
  relation.cascadeUpdate = constraint.onUpdate == ast::ReferentialAction::cascade;
  relation.cascadeDelete = constraint.onDelete == ast::ReferentialAction::cascade;
  relation.cascadeNull = constraint.onDelete == ast::ReferentialAction::setNull;
  return Status::Ok();
}

Status TableDesign::CheckNullableForeignFields() const {
  for (const Relation& relation : relations_) {
    if (!relation.cascadeNull) continue;
    for (const std::string& field : relation.columns) {
      if (table_.FindColumn(field)->required) {
        return Status::Semantic("The relation " + Quote(relation.name) + " cannot set field " +
                                Quote(field) + " of table " + Quote(table_.name) +
                                " to Null (ON DELETE SET NULL): the field is required.");
      }
    }
  }
  return Status::Ok();
}

void TableDesign::MarkKeyFieldsRequired() {
  if (const Index* key = table_.PrimaryKey()) {
    for (const IndexColumn& field : key->columns) {
      for (Column& column : table_.columns) {
        if (FoldName(column.name) == FoldName(field.name)) column.notNull = true;
      }
    }
  }
  for (Column& column : table_.columns) column.required = column.notNull;
}

void TableDesign::MarkRowidKey() {
  for (Index& index : table_.indexes) index.rowidKey = FitsRowid(table_, index);
}

}  // namespace engine::exec
