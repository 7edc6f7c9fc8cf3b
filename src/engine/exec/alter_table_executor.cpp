#include "engine/exec/alter_table_executor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/exec/default_value.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_design.h"
#include "engine/exec/table_rebuild.h"
#include "engine/exec/table_rules.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using catalog::Catalog;
using catalog::CheckConstraint;
using catalog::Column;
using catalog::FoldName;
using catalog::Index;
using catalog::IndexColumn;
using catalog::Relation;
using catalog::Table;
using sqlite::Connection;
using sqlite::QuoteIdentifier;

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

Result<bool> HoldsRecords(Connection& connection, const Table& table) {
  auto probe = connection.PrepareUncached("SELECT 1 FROM main." +
                                          QuoteIdentifier(table.sqliteName) + " LIMIT 1");
  if (!probe.ok()) return probe.status();
  const bool found = probe->Step();
  ENGINE_RETURN_IF_ERROR(probe->stepStatus());
  return found;
}

bool IndexUses(const Index& index, std::string_view field) {
  for (const IndexColumn& column : index.columns) {
    if (SameName(column.name, field)) return true;
  }
  return false;
}

bool RelationUses(const Relation& relation, const Table& table, std::string_view field) {
  auto has = [&](const std::vector<std::string>& fields) {
    for (const std::string& name : fields) {
      if (SameName(name, field)) return true;
    }
    return false;
  };
  return (SameName(relation.table, table.name) && has(relation.columns)) ||
         (SameName(relation.referencedTable, table.name) && has(relation.referencedColumns));
}

// The relation of `catalog` that uses the field of `table` (from either
// side), if any.
const Relation* RelationUsing(const Catalog& catalog, const Table& table, std::string_view field) {
  for (const Relation* relation : catalog.AllRelations()) {
    if (RelationUses(*relation, table, field)) return relation;
  }
  return nullptr;
}

// The fields of the rebuilt table filled from the old fields of the same
// name; `fresh` fields (added) as their kind wants.
std::vector<FieldFill> Fills(const Table& before, const Table& after) {
  std::vector<FieldFill> fills;
  for (const Column& column : after.columns) {
    FieldFill fill;
    if (const Column* old = before.FindColumn(column.name)) {
      fill.from = FieldFill::From::oldField;
      fill.old = old;
    } else if (column.counter) {
      fill.from = FieldFill::From::numbering;
    } else if (!column.defaultValue.empty() && column.required) {
      // A required field added gets its default in the records there are;
      // an optional one is Null there, as a default is for new records.
      fill.from = FieldFill::From::defaultValue;
    }
    fills.push_back(fill);
  }
  return fills;
}

// Every record meets each of `checks`.
Status TestChecks(const Session& session, const Table& table,
                  const std::vector<CheckConstraint>& checks) {
  for (const CheckConstraint& check : checks) {
    RulesHost host(session.catalog);
    translate::TranslationContext context(host);
    const std::string alias = "record";
    auto condition = TranslateCheck(table, check, alias, context);
    if (!condition.ok()) return condition.status();
    auto probe = session.connection.PrepareUncached(context.WithCommonTables(
        "SELECT 1 FROM main." + QuoteIdentifier(table.sqliteName) + " AS " +
        QuoteIdentifier(alias) + " WHERE NOT (" + *condition + ") LIMIT 1"));
    if (!probe.ok()) return probe.status();
    BindValues(probe->get(), context.parameters());
    if (probe->Step()) {
      return Status::Constraint("Existing records of table " + Quote(table.name) +
                                " break the CHECK constraint " + Quote(check.name) + " (" +
                                check.sql + ").");
    }
    if (!probe->stepStatus().ok()) {
      return Status::Constraint(sqlite3_errmsg(session.connection.handle()));
    }
  }
  return Status::Ok();
}

// The relations that came and went with the new design.
Status WriteRelations(Connection& connection, const Catalog& catalog, const Table& before,
                      const std::vector<Relation>& after) {
  auto kept = [&](const Relation& relation) {
    return std::any_of(after.begin(), after.end(),
                       [&](const Relation& other) { return SameName(other.name, relation.name); });
  };
  for (const Relation* relation : catalog.RelationsFrom(before.name)) {
    if (!kept(*relation)) ENGINE_RETURN_IF_ERROR(catalog::DeleteRelation(connection, *relation));
  }
  for (const Relation& relation : after) {
    if (catalog.FindRelation(relation.name) == nullptr) {
      ENGINE_RETURN_IF_ERROR(catalog::InsertRelation(connection, relation));
    }
  }
  return Status::Ok();
}

class TableAlteration {
 public:
  TableAlteration(const Session& session, const Table& before)
      : session_(session), before_(before), design_(TableDesign::Of(session.catalog, before)) {}

  Status Run(const ast::AlterTable& statement) {
    switch (statement.kind) {
      case ast::AlterKind::addColumns:
        return AddColumns(statement.columns);
      case ast::AlterKind::dropColumns:
        return DropColumns(statement.names);
      case ast::AlterKind::alterColumn:
        if (statement.columns.size() != 1) return Status::Internal("ALTER COLUMN without a field.");
        return AlterColumn(statement.columns.front());
      case ast::AlterKind::addConstraint:
        return AddConstraint(statement.constraint);
      case ast::AlterKind::dropConstraint:
        if (statement.names.size() != 1) return Status::Internal("DROP CONSTRAINT without a name.");
        return DropConstraint(statement.names.front());
    }
    return Status::Internal("Unknown ALTER TABLE change.");
  }

 private:
  Table& after() { return design_.table(); }

  Status AddColumns(const std::vector<ast::ColumnDef>& columns) {
    std::vector<PendingConstraint> constraints;
    for (const ast::ColumnDef& definition : columns) {
      ENGINE_RETURN_IF_ERROR(design_.AddColumn(definition));
      for (const ast::Constraint& constraint : definition.constraints) {
        constraints.push_back({&constraint, {definition.name}});
      }
    }
    ENGINE_RETURN_IF_ERROR(design_.AddConstraints(constraints));
    ENGINE_RETURN_IF_ERROR(design_.Finish(false));
    auto records = HoldsRecords(session_.connection, before_);
    if (!records.ok()) return records.status();
    for (const ast::ColumnDef& definition : columns) {
      const Column& column = *after().FindColumn(definition.name);
      if (*records && column.required && column.defaultValue.empty() && !column.counter &&
          column.type != JetType::jetBit) {
        return Status::Semantic("The required field " + Quote(column.name) +
                                " cannot be added to table " + Quote(before_.name) +
                                ", which holds records: give it a DEFAULT for them.");
      }
    }
    return Rebuild(after().checks);
  }

  Status DropColumns(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const Column* column = before_.FindColumn(name);
      const Column* kept = after().FindColumn(name);
      if (column == nullptr || kept == nullptr) {
        return Status::Semantic("Table " + Quote(before_.name) + " has no field " + Quote(name) +
                                ".");
      }
      ENGINE_RETURN_IF_ERROR(CheckNotUsed(*column, "dropped", true));
      after().columns.erase(after().columns.begin() + (kept - after().columns.data()));
    }
    if (after().columns.empty()) {
      return Status::Semantic("Table " + Quote(before_.name) +
                              " cannot lose all its fields; a table needs at least one.");
    }
    ENGINE_RETURN_IF_ERROR(design_.Finish(false));
    return Rebuild({});
  }

  Status AlterColumn(const ast::ColumnDef& definition) {
    if (!definition.constraints.empty()) {
      return Status::Semantic(
          "ALTER COLUMN changes the type, size, NOT NULL and DEFAULT of field " +
          Quote(definition.name) + "; add its constraint with ADD CONSTRAINT.");
    }
    const Column* old = before_.FindColumn(definition.name);
    if (old == nullptr) {
      return Status::Semantic("Table " + Quote(before_.name) + " has no field " +
                              Quote(definition.name) + ".");
    }
    const auto position = static_cast<std::size_t>(old - before_.columns.data());
    after().columns.erase(after().columns.begin() + static_cast<std::ptrdiff_t>(position));
    ENGINE_RETURN_IF_ERROR(design_.AddColumn(definition));
    Column changed = std::move(after().columns.back());
    after().columns.pop_back();
    changed.sqliteName = old->sqliteName;
    if (changed.type != old->type || changed.counter != old->counter) {
      ENGINE_RETURN_IF_ERROR(CheckNotUsed(*old, "changed in type", false));
    }
    if (changed.counter && !old->counter) {
      auto records = HoldsRecords(session_.connection, before_);
      if (!records.ok()) return records.status();
      if (*records) {
        return Status::Semantic("Field " + Quote(old->name) + " of table " + Quote(before_.name) +
                                " cannot become a COUNTER: the table holds records, whose values "
                                "the engine did not number.");
      }
    }
    after().columns.insert(after().columns.begin() + static_cast<std::ptrdiff_t>(position),
                           std::move(changed));
    ENGINE_RETURN_IF_ERROR(design_.Finish(false));
    return Rebuild(after().checks);
  }

  Status AddConstraint(const ast::Constraint& constraint) {
    ENGINE_RETURN_IF_ERROR(design_.AddConstraints({{&constraint, constraint.columns}}));
    ENGINE_RETURN_IF_ERROR(design_.Finish(false));
    switch (constraint.kind) {
      case ast::ConstraintKind::references:
      case ast::ConstraintKind::foreignKey:
      case ast::ConstraintKind::notNull:
        return Rebuild({});
      case ast::ConstraintKind::check:
        ENGINE_RETURN_IF_ERROR(design_.CheckRules(session_));
        ENGINE_RETURN_IF_ERROR(TestChecks(session_, after(), {after().checks.back()}));
        return WriteDesign();
      case ast::ConstraintKind::primaryKey:
      case ast::ConstraintKind::unique:
        break;
    }
    const Index& index = after().indexes.back();
    if (index.primary) ENGINE_RETURN_IF_ERROR(CheckNoNulls(session_.connection, after(), index));
    ENGINE_RETURN_IF_ERROR(CreateSqliteIndex(session_.connection, after(), index));
    return WriteDesign();
  }

  Status DropConstraint(const std::string& name) {
    std::vector<Relation>& relations = design_.relations();
    for (auto relation = relations.begin(); relation != relations.end(); ++relation) {
      if (!SameName(relation->name, name)) continue;
      RemoveIndex(relation->name);
      relations.erase(relation);
      ENGINE_RETURN_IF_ERROR(design_.Finish(false));
      return Rebuild({});
    }
    if (const Index* index = before_.FindIndex(name)) {
      if (const Relation* relation = RelationNeeding(session_.catalog, before_, *index)) {
        return Status::Semantic("Constraint " + Quote(index->name) + " of table " +
                                Quote(before_.name) + " cannot be dropped: relation " +
                                Quote(relation->name) + " needs it.");
      }
      const bool rowidKey = index->rowidKey;
      RemoveIndex(index->name);
      ENGINE_RETURN_IF_ERROR(design_.Finish(false));
      if (rowidKey) return Rebuild({});
      ENGINE_RETURN_IF_ERROR(
          session_.connection.Exec("DROP INDEX main." + QuoteIdentifier(index->sqliteName)));
      return WriteDesign();
    }
    std::vector<CheckConstraint>& checks = after().checks;
    for (auto check = checks.begin(); check != checks.end(); ++check) {
      if (!SameName(check->name, name)) continue;
      checks.erase(check);
      return WriteDesign();
    }
    return Status::Semantic("Table " + Quote(before_.name) + " has no constraint named " +
                            Quote(name) + ".");
  }

  void RemoveIndex(const std::string& name) {
    std::vector<Index>& indexes = after().indexes;
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [&](const Index& index) { return SameName(index.name, name); }),
                  indexes.end());
  }

  // A field that goes or changes its type must not be one that an index (a
  // dropped field only), a relation or a CHECK constraint uses.
  Status CheckNotUsed(const Column& column, std::string_view change, bool indexes) const {
    const std::string field = "Field " + Quote(column.name) + " of table " + Quote(before_.name) +
                              " cannot be " + std::string(change) + ": ";
    if (const Relation* relation = RelationUsing(session_.catalog, before_, column.name)) {
      return Status::Semantic(field + "relation " + Quote(relation->name) + " uses it.");
    }
    if (indexes) {
      for (const Index& index : before_.indexes) {
        if (IndexUses(index, column.name)) {
          return Status::Semantic(field + "index " + Quote(index.name) + " uses it.");
        }
      }
    }
    if (!indexes) return Status::Ok();
    Table without = before_;
    without.columns.erase(without.columns.begin() + (&column - before_.columns.data()));
    RulesHost host(session_.catalog);
    translate::TranslationContext context(host);
    for (const CheckConstraint& check : before_.checks) {
      if (!TranslateCheck(without, check, "record", context).ok()) {
        return Status::Semantic(field + "CHECK constraint " + Quote(check.name) + " uses it.");
      }
    }
    return Status::Ok();
  }

  // Makes the SQLite table anew with the records, then tests `checks` on
  // them and writes the design.
  Status Rebuild(const std::vector<CheckConstraint>& checks) {
    ENGINE_RETURN_IF_ERROR(design_.CheckRules(session_));
    const std::vector<FieldFill> fills = Fills(before_, after());
    auto records = RebuildTable(session_.connection, session_.catalog, before_, after(), fills,
                                design_.relations());
    if (!records.ok()) return records.status();
    for (std::size_t i = 0; i < fills.size(); ++i) {
      if (fills[i].from != FieldFill::From::numbering) continue;
      after().nextCounter += *records * after().counterIncrement;  // past the numbers handed out
    }
    ENGINE_RETURN_IF_ERROR(TestChecks(session_, after(), checks));
    return WriteDesign();
  }

  Status WriteDesign() {
    ENGINE_RETURN_IF_ERROR(catalog::ReplaceTableDesign(session_.connection, after()));
    return WriteRelations(session_.connection, session_.catalog, before_, design_.relations());
  }

  const Session& session_;
  const Table& before_;
  TableDesign design_;
};

}  // namespace

Status ExecuteAlterTable(const Session& session, const ast::AlterTable& statement) {
  auto found = FindChangeableTable(session.catalog, statement.table);
  if (!found.ok()) return found.status();
  TableAlteration alteration(session, **found);
  return alteration.Run(statement);
}

}  // namespace engine::exec
