#include "engine/exec/data_target.h"

#include <limits>

#include "engine/catalog/sqlite_names.h"
#include "engine/exec/table_rules.h"
#include "engine/exec/working_copies.h"
#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using sqlite::Connection;
using sqlite::QuoteIdentifier;
using sqlite::QuoteQualified;

namespace {

constexpr std::int64_t kLastCounter = std::numeric_limits<std::int32_t>::max();

}  // namespace

Status ReadOnlyDatabase(const Session& session) {
  return Status::Error(StatusCode::readOnly,
                       "The database '" + session.path + "' is read-only; it cannot be changed.");
}

Status CheckChangeable(const Session& session, std::string_view name,
                       const translate::AttachedFile* file) {
  if (session.readOnly) return ReadOnlyDatabase(session);
  if (file != nullptr) ENGINE_RETURN_IF_ERROR(file->writable);
  if (catalog::IsCatalogName(name)) {
    return Status::Semantic("The catalog table '" + std::string(name) + "' cannot be changed.");
  }
  return Status::Ok();
}

Status PrepareChange(const Session& session, const catalog::Catalog& catalog,
                     const std::string& schema, const catalog::Table& table) {
  if (session.copies == nullptr) return Status::Ok();
  const std::size_t ready = session.copies->ReadyTables();
  ENGINE_RETURN_IF_ERROR(session.copies->PrepareChange(schema, catalog, table));
  // The rules (checks, cascades) of tables just made ready act from now on.
  return session.copies->ReadyTables() == ready ? Status::Ok() : InstallTableRules(session);
}

Status CheckTargetFile(translate::TranslationHost& host, const ast::Source& target) {
  if (target.kind != ast::SourceKind::table || !target.file) return Status::Ok();
  auto attached = host.AttachFile(*target.file);
  if (!attached.ok()) return attached.status();
  return (*attached)->writable;
}

Result<DataTarget> FindDataTarget(const Session& session, catalog::Catalog& catalog,
                                  const std::string& schema, std::string_view name) {
  ENGINE_RETURN_IF_ERROR(CheckChangeable(session, name));
  catalog::Table* table = catalog.MutableTable(name);
  if (table != nullptr && table->system) {
    return Status::Semantic("The catalog table '" + table->name + "' cannot be changed.");
  }
  if (table == nullptr) {
    if (catalog.FindQuery(name) != nullptr) {
      return Status::Semantic("'" + std::string(name) +
                              "' is a stored query, not a table; its records cannot be changed.");
    }
    return Status::Semantic("Table '" + std::string(name) + "' does not exist.");
  }
  ENGINE_RETURN_IF_ERROR(CheckRulesHere(catalog, *table, schema));
  DataTarget target;
  target.table = table;
  target.schema = schema;
  target.sqlName = QuoteQualified(target.schema, table->sqliteName);
  ENGINE_RETURN_IF_ERROR(ReadyDataTarget(session, catalog, target));
  return target;
}

Status ReadyDataTarget(const Session& session, const catalog::Catalog& catalog,
                       DataTarget& target) {
  ENGINE_RETURN_IF_ERROR(PrepareChange(session, catalog, target.schema, *target.table));
  ENGINE_RETURN_IF_ERROR(CheckCounter(session.connection, target.schema, *target.table));
  target.counterAtStart = target.table->nextCounter;
  return Status::Ok();
}

bool IsRequired(const catalog::Table&, const catalog::Column& column) { return column.required; }

StoreTarget StoreTargetOf(const catalog::Column& column, bool required) {
  StoreTarget target;
  target.type = column.type;
  target.size = column.size;
  target.required = required;
  target.field = column.name;
  target.precision = column.precision;
  target.scale = column.scale;
  return target;
}

Value DefaultValue(const catalog::Column& column) {
  return column.type == JetType::jetBit ? Value::Bit(false) : Value::Null();
}

Result<std::int64_t> TakeCounter(catalog::Table& table) {
  if (table.nextCounter > kLastCounter) {
    const catalog::Column* counter = table.CounterColumn();
    return Status::Constraint("The COUNTER field '" + (counter ? counter->name : std::string()) +
                              "' of table '" + table.name + "' has no numbers left.");
  }
  const std::int64_t number = table.nextCounter;
  table.nextCounter += table.counterIncrement;
  return number;
}

void MovePastCounter(catalog::Table& table, std::int64_t value) {
  if (value >= table.nextCounter) table.nextCounter = value + table.counterIncrement;
}

Status CheckCounter(Connection& connection, const std::string& schema, catalog::Table& table) {
  const catalog::Column* counter = table.CounterColumn();
  if (counter == nullptr || table.counterChecked) return Status::Ok();
  auto highest = connection.Prepare("SELECT max(" + QuoteIdentifier(counter->sqliteName) +
                                    ") FROM " + QuoteQualified(schema, table.sqliteName));
  if (!highest.ok()) return highest.status();
  if (!highest->Step()) return connection.LastError("reading the highest COUNTER number");
  if (!highest->IsNull(0)) MovePastCounter(table, highest->Integer(0));
  table.counterChecked = true;
  return Status::Ok();
}

}  // namespace engine::exec
