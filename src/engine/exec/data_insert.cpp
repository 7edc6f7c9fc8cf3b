#include "engine/exec/data_insert.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/exec/data_failure.h"
#include "engine/exec/data_literal.h"
#include "engine/exec/data_target.h"
#include "engine/exec/database_host.h"
#include "engine/exec/default_value.h"
#include "engine/exec/record_copy.h"
#include "engine/exec/store_call.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/translate/expression_translator.h"
#include "engine/translate/parameter_scope.h"
#include "engine/translate/query_translator.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using translate::BindingOf;
using translate::DeclareParameters;
using translate::ResultField;
using translate::Scope;
using translate::TranslateExpression;
using translate::TranslateQuery;
using translate::TranslationContext;

using sqlite::QuoteIdentifier;

namespace {

constexpr int kNotGiven = -1;
constexpr const char* kRowsAlias = "\"insert_rows\"";

Status UnknownField(std::string_view name) {
  return Status::Semantic("The INSERT INTO statement contains the following unknown field name: '" +
                          std::string(name) + "'.");
}

Status FieldTwice(std::string_view name) {
  return Status::Semantic("The field '" + std::string(name) +
                          "' is named twice as a destination of the INSERT INTO statement.");
}

Status WrongValueCount() {
  return Status::Semantic("The number of values and of destination fields are not the same.");
}

int ColumnIndex(const catalog::Table& table, const catalog::Column* column) {
  return static_cast<int>(column - table.columns.data());
}

// For every column of the table, the position of the value that the field
// list gives it, or kNotGiven.
Result<std::vector<int>> MapListedFields(const catalog::Table& table,
                                         const std::vector<std::string>& names) {
  std::vector<int> valueOf(table.columns.size(), kNotGiven);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const catalog::Column* column = table.FindColumn(names[i]);
    if (column == nullptr) return UnknownField(names[i]);
    int& slot = valueOf[static_cast<std::size_t>(ColumnIndex(table, column))];
    if (slot != kNotGiven) return FieldTwice(names[i]);
    slot = static_cast<int>(i);
  }
  return valueOf;
}

Result<std::vector<int>> MapValues(const catalog::Table& table, const ast::Insert& insert) {
  if (insert.columns.empty()) {
    if (insert.values.size() != table.columns.size()) return WrongValueCount();
    std::vector<int> valueOf(table.columns.size());
    for (std::size_t i = 0; i < valueOf.size(); ++i) valueOf[i] = static_cast<int>(i);
    return valueOf;
  }
  if (insert.values.size() != insert.columns.size()) return WrongValueCount();
  return MapListedFields(table, insert.columns);
}

bool AllLiterals(const ast::Insert& insert) {
  Value scratch;
  for (const ast::ExprPtr& value : insert.values) {
    if (LiteralOf(*value, scratch) == nullptr) return false;
  }
  return true;
}

// The value stored into `column` of `table` for a given value or, when
// `given` is nullptr, for a field left out. COUNTER numbers are taken or
// moved past here.
Result<Value> StoredValue(catalog::Table& table, const catalog::Column& column,
                          const Value* given) {
  if (column.counter) {
    if (given == nullptr || given->IsNull()) {
      auto number = TakeCounter(table);
      if (!number.ok()) return number.status();
      return Value::Long(static_cast<std::int32_t>(*number));
    }
    auto stored = ConvertForStore(*given, StoreTargetOf(column, true));
    if (stored.ok()) MovePastCounter(table, stored->AsInteger());
    return stored;
  }
  bool required = IsRequired(table, column);
  if (given == nullptr) {
    auto literal = LiteralDefault(table, column);
    if (!literal.ok()) return literal.status();
    if (literal->has_value()) return std::move(**literal);
    Value fallback = DefaultValue(column);
    if (!fallback.IsNull() || !required) return fallback;
    return ConvertForStore(fallback, StoreTargetOf(column, required));
  }
  return ConvertForStore(*given, StoreTargetOf(column, required));
}

// A field left out whose DEFAULT SQLite computes (Now(), say).
Result<bool> HasComputedDefault(const catalog::Table& table, const catalog::Column& column) {
  if (column.defaultValue.empty()) return false;
  auto literal = LiteralDefault(table, column);
  if (!literal.ok()) return literal.status();
  return !literal->has_value();
}

Result<bool> LeavesOutComputedDefault(const catalog::Table& table,
                                      const std::vector<int>& valueOf) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (valueOf[i] != kNotGiven) continue;
    auto computed = HasComputedDefault(table, table.columns[i]);
    if (!computed.ok()) return computed.status();
    if (*computed) return true;
  }
  return false;
}

std::string ColumnListSql(const catalog::Table& table) {
  std::string list;
  for (const catalog::Column& column : table.columns) {
    if (!list.empty()) list += ", ";
    list += QuoteIdentifier(column.sqliteName);
  }
  return list;
}

std::string InsertHead(const DataTarget& target) {
  return "INSERT INTO " + target.sqlName + " (" + ColumnListSql(*target.table) + ") ";
}

// How the records of an INSERT took their COUNTER numbers.
struct CounterUse {
  bool returned = false;          // the statement returns each number it stored
  bool numbered = false;          // the statement numbers its records itself:
  std::int64_t numberedFrom = 0;  // base, base + increment, ...
  bool given = false;             // values of the SELECT may stand for numbers
  std::int64_t bound = 0;         // the number bound for the one record of VALUES (0: none)
};

// The COUNTER value of the record that the statement stored last, read back
// by its rowid where the statement alone does not tell it.
Result<std::int64_t> LastStoredCounter(const Session& session, const DataTarget& target) {
  auto read = session.connection.Prepare(
      "SELECT " + QuoteIdentifier(target.table->CounterColumn()->sqliteName) + " FROM " +
      target.sqlName + " WHERE rowid = ?1");
  if (!read.ok()) return read.status();
  read->Bind(1, static_cast<std::int64_t>(sqlite3_last_insert_rowid(session.connection.handle())));
  if (!read->Step()) return Status::Internal("The record just inserted cannot be read back.");
  return read->Integer(0);
}

// Steps the prepared INSERT to its end and moves the numbering past the
// numbers that the new records took.
Result<std::int64_t> StepInsert(const Session& session, DataTarget& target,
                                sqlite::PreparedStatement& statement, CounterUse counter = {}) {
  catalog::Table& table = *target.table;
  auto relations = target.schema == "main"
                       ? RelationCheck::Start(session, table, DataChange::insert)
                       : Result<RelationCheck>(RelationCheck::None(session, table));
  if (!relations.ok()) return relations.status();
  std::int64_t last = counter.bound;
  while (statement.Step()) {
    if (counter.returned && !statement.IsNull(0)) {
      last = statement.Integer(0);
      MovePastCounter(table, last);
    }
  }
  if (!statement.stepStatus().ok()) return DescribeStepFailure(session, table);
  std::int64_t inserted = sqlite3_changes64(session.connection.handle());
  ENGINE_RETURN_IF_ERROR(relations->Finish());
  if (counter.numbered && inserted > 0) {
    last = counter.numberedFrom + (inserted - 1) * table.counterIncrement;
    MovePastCounter(table, last);
  }
  if (counter.given) {
    table.counterChecked = false;
    ENGINE_RETURN_IF_ERROR(CheckCounter(session.connection, target.schema, table));
  }
  // The records hold the numbers they took (see CheckCounter); only a number
  // past the range of a LONG is refused here.
  if (table.nextCounter != target.counterAtStart &&
      table.nextCounter - table.counterIncrement > std::numeric_limits<std::int32_t>::max()) {
    return Status::Constraint("The COUNTER field '" + table.CounterColumn()->name + "' of table '" +
                              table.name + "' has no numbers left.");
  }
  if (table.CounterColumn() != nullptr && inserted > 0 && session.lastCounter != nullptr) {
    if (counter.given) {
      auto stored = LastStoredCounter(session, target);
      if (!stored.ok()) return stored.status();
      last = *stored;
    }
    *session.lastCounter = last;
  }
  return inserted;
}

// The INSERT of VALUES of literals only: one parameter for every column.
std::string LiteralInsertSql(const DataTarget& target) {
  std::string sql = InsertHead(target) + "VALUES (";
  for (std::size_t i = 0; i < target.table->columns.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += '?';
    sql += std::to_string(i + 1);
  }
  sql += ')';
  return sql;
}

// Stores one record of literal values (`values` in the order of VALUES),
// each converted here and bound to `sql`, the statement LiteralInsertSql
// made for the target.
Result<std::int64_t> StoreLiterals(const Session& session, DataTarget& target,
                                   const std::vector<int>& valueOf, const std::string& sql,
                                   const std::vector<Value>& values) {
  catalog::Table& table = *target.table;
  auto statement = session.connection.Prepare(sql);
  if (!statement.ok()) return statement.status();
  CounterUse counter;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Value* given =
        valueOf[i] == kNotGiven ? nullptr : &values[static_cast<std::size_t>(valueOf[i])];
    auto stored = StoredValue(table, table.columns[i], given);
    if (!stored.ok()) return stored.status();
    if (table.columns[i].counter) counter.bound = stored->AsInteger();
    BindValue(statement->get(), static_cast<int>(i + 1), *stored);
  }
  return StepInsert(session, target, *statement, counter);
}

// VALUES of literals only: converted here and bound.
Result<std::int64_t> InsertLiterals(const Session& session, DataTarget& target,
                                    const std::vector<int>& valueOf, const ast::Insert& insert) {
  std::vector<Value> values;
  values.reserve(insert.values.size());
  Value scratch;
  for (const ast::ExprPtr& value : insert.values) values.push_back(*LiteralOf(*value, scratch));
  return StoreLiterals(session, target, valueOf, LiteralInsertSql(target), values);
}

std::string FieldParameter(TranslationContext& context, const catalog::Column& column) {
  return context.AddParameter(Value::Text(column.name));
}

// VALUES with expressions: literals and defaults are converted here, the
// other values by jet_store.
Result<std::int64_t> InsertExpressions(const Session& session, DataTarget& target,
                                       const std::vector<int>& valueOf, const ast::Insert& insert,
                                       const Scope* parameters, TranslationContext& context) {
  catalog::Table& table = *target.table;
  Scope scope(parameters);
  std::string items;
  CounterUse counter;
  Value scratch;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const catalog::Column& column = table.columns[i];
    if (i > 0) items += ", ";
    const ast::Expr* expr = valueOf[i] == kNotGiven
                                ? nullptr
                                : insert.values[static_cast<std::size_t>(valueOf[i])].get();
    const Value* literal = expr == nullptr ? nullptr : LiteralOf(*expr, scratch);
    if (expr == nullptr) {
      auto computed = HasComputedDefault(table, column);
      if (!computed.ok()) return computed.status();
      if (*computed) {
        auto store = DefaultStoreSql(table, column, context);
        if (!store.ok()) return store.status();
        items += *store;
        continue;
      }
    }
    if (expr == nullptr || literal != nullptr) {
      auto stored = StoredValue(table, column, literal);
      if (!stored.ok()) return stored.status();
      if (column.counter) counter.bound = stored->AsInteger();
      items += context.AddParameter(std::move(*stored));
      continue;
    }
    auto translated = TranslateExpression(*expr, scope, context);
    if (!translated.ok()) return translated.status();
    std::string call = StoreCall(translated->sql, translated->type, column,
                                 !column.counter && IsRequired(table, column),
                                 FieldParameter(context, column), translated->kind);
    if (column.counter) {
      auto number = TakeCounter(table);
      if (!number.ok()) return number.status();
      call.insert(0, "coalesce(")
          .append(", ")
          .append(context.AddParameter(Value::Long(static_cast<std::int32_t>(*number))))
          .append(")");
      counter.returned = true;
    }
    items += call;
  }
  std::string sql = InsertHead(target) + "VALUES (" + items + ")";
  if (counter.returned) sql += " RETURNING " + QuoteIdentifier(table.CounterColumn()->sqliteName);
  auto statement = session.connection.Prepare(context.WithCommonTables(sql));
  if (!statement.ok()) return statement.status();
  BindValues(statement->get(), context.parameters());
  return StepInsert(session, target, *statement, counter);
}

// For every column, the position of the SELECT field stored into it.
Result<std::vector<int>> MapSelectFields(const catalog::Table& table, const ast::Insert& insert,
                                         const std::vector<ResultField>& fields) {
  if (!insert.columns.empty()) {
    if (insert.columns.size() != fields.size()) return WrongValueCount();
    return MapListedFields(table, insert.columns);
  }
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const ResultField& field : fields) names.push_back(field.name);
  return MapListedFields(table, names);
}

// The SQL that numbers the new records base, base + increment, ... in the
// order SQLite makes them, base being the table's next number.
std::string NumberingSql(const catalog::Table& table, TranslationContext& context) {
  const std::string base =
      context.AddParameter(Value::Double(static_cast<double>(table.nextCounter)));
  return table.counterIncrement == 1 ? "CAST(" + base + " - 1 + row_number() OVER () AS INTEGER)"
                                     : "CAST(" + base + " + (row_number() OVER () - 1) * " +
                                           std::to_string(table.counterIncrement) + " AS INTEGER)";
}

// The value stored into `column` for a field that the SELECT leaves out.
Result<std::string> LeftOutValueSql(catalog::Table& table, const catalog::Column& column,
                                    CounterUse& counter, TranslationContext& context) {
  if (!column.defaultValue.empty()) return DefaultStoreSql(table, column, context);
  if (column.counter) {
    counter.numbered = true;
    return NumberingSql(table, context);
  }
  if (column.type == JetType::jetBit) return std::string("0");
  if (IsRequired(table, column)) {
    return StoreCall("NULL", JetType::jetNull, column, true, FieldParameter(context, column));
  }
  return std::string("NULL");
}

// The value stored into `column` for `field` of the SELECT, read from the
// SELECT's rows under kRowsAlias. A COUNTER takes the field's number, or the
// next one where the field is Null.
std::string GivenValueSql(const catalog::Table& table, const catalog::Column& column,
                          const ResultField& field, bool asItIs, CounterUse& counter,
                          TranslationContext& context) {
  std::string value = std::string(kRowsAlias) + "." + QuoteIdentifier(field.sqlName);
  if (column.counter) counter.given = true;
  if (asItIs) return value;
  std::string kind;
  if (!field.kindSqlName.empty()) {
    kind = std::string(kRowsAlias) + "." + QuoteIdentifier(field.kindSqlName);
  }
  std::string call =
      StoreCall(value, field.type, column, !column.counter && IsRequired(table, column),
                FieldParameter(context, column), kind);
  if (column.counter) {
    counter.numbered = true;
    call.insert(0, "coalesce(").append(", ").append(NumberingSql(table, context)).append(")");
  }
  return call;
}

// INSERT ... SELECT ... FROM (the translated query) AS insert_rows, each
// field converted as it is stored, unless it goes in as it is.
Result<std::string> InsertSelectSql(DataTarget& target, const ast::Query& select,
                                    const translate::TranslatedQuery& query,
                                    const std::vector<int>& valueOf, CounterUse& counter,
                                    TranslationContext& context) {
  catalog::Table& table = *target.table;
  const bool outerJoined = HasOuterJoin(select);
  counter.numberedFrom = table.nextCounter;
  std::string items;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const catalog::Column& column = table.columns[i];
    if (i > 0) items += ", ";
    const int given = valueOf[i];
    if (given == kNotGiven) {
      auto value = LeftOutValueSql(table, column, counter, context);
      if (!value.ok()) return value.status();
      items += *value;
      continue;
    }
    const ResultField& field = query.fields[static_cast<std::size_t>(given)];
    items += GivenValueSql(table, column, field, StoresAsItIs(field, target, column, outerJoined),
                           counter, context);
  }
  return InsertHead(target) + "SELECT " + items + " FROM (" + query.sql + ") AS " + kRowsAlias;
}

Result<std::int64_t> InsertSelect(const Session& session, DataTarget& target,
                                  const ast::Insert& insert, const Scope* parameters,
                                  TranslationContext& context) {
  auto query = TranslateQuery(*insert.select, parameters, context);
  if (!query.ok()) return query.status();
  auto valueOf = MapSelectFields(*target.table, insert, query->fields);
  if (!valueOf.ok()) return valueOf.status();
  CounterUse counter;
  std::string sql;
  if (const catalog::Table* copied = CopiedTable(*insert.select, query->fields, *valueOf, target)) {
    auto copy = RecordCopySql(session.connection, target, *copied, query->fields[0].storedSchema);
    if (!copy.ok()) return copy.status();
    sql = std::move(copy).value();
  }
  // The copied records keep the numbers of their COUNTER.
  counter.given = !sql.empty() && target.table->CounterColumn() != nullptr;
  if (sql.empty()) {
    auto general = InsertSelectSql(target, *insert.select, *query, *valueOf, counter, context);
    if (!general.ok()) return general.status();
    sql = context.WithCommonTables(*general);
  }
  auto statement = session.connection.Prepare(sql);
  if (!statement.ok()) return statement.status();
  BindValues(statement->get(), context.parameters());
  return StepInsert(session, target, *statement, counter);
}

}  // namespace

std::optional<LiteralInsertPlan> PlanLiteralInsert(const Session& session,
                                                   const ast::Insert& insert) {
  if (insert.select != nullptr || insert.file.has_value() || !insert.parameters.empty() ||
      !AllLiterals(insert) || !CheckChangeable(session, insert.table).ok()) {
    return std::nullopt;
  }
  catalog::Table* table = session.catalog.MutableTable(insert.table);
  if (table == nullptr || table->system) return std::nullopt;
  auto valueOf = MapValues(*table, insert);
  if (!valueOf.ok()) return std::nullopt;
  auto computedDefault = LeavesOutComputedDefault(*table, *valueOf);
  if (!computedDefault.ok() || *computedDefault) return std::nullopt;
  LiteralInsertPlan plan;
  plan.table = table;
  plan.sqlName = sqlite::QuoteQualified("main", table->sqliteName);
  plan.valueOf = *std::move(valueOf);
  DataTarget target;
  target.table = table;
  target.sqlName = plan.sqlName;
  plan.sql = LiteralInsertSql(target);
  return plan;
}

Result<std::int64_t> RunLiteralInsert(const Session& session, const LiteralInsertPlan& plan,
                                      const std::vector<Value>& values) {
  DataTarget target;
  target.table = plan.table;
  target.sqlName = plan.sqlName;
  ENGINE_RETURN_IF_ERROR(ReadyDataTarget(session, session.catalog, target));
  return StoreLiterals(session, target, plan.valueOf, plan.sql, values);
}

Result<std::int64_t> RunInsert(const Session& session, const ast::Insert& insert,
                               const std::vector<Value>* values) {
  DatabaseHost host(session);
  TranslationContext context(host);
  Scope parameters;
  ENGINE_RETURN_IF_ERROR(
      DeclareParameters(insert.parameters, BindingOf(values), "statement", context, parameters));
  const Scope* declared = insert.parameters.empty() ? nullptr : &parameters;
  catalog::Catalog* catalog = &session.catalog;
  std::string schema = "main";
  if (insert.file.has_value()) {
    auto attached = host.AttachFile(*insert.file);
    if (!attached.ok()) return attached.status();
    ENGINE_RETURN_IF_ERROR((*attached)->writable);
    catalog = (*attached)->catalog;
    schema = (*attached)->schema;
  }
  auto target = FindDataTarget(session, *catalog, schema, insert.table);
  if (!target.ok()) return target.status();
  if (insert.select != nullptr) return InsertSelect(session, *target, insert, declared, context);
  auto valueOf = MapValues(*target->table, insert);
  if (!valueOf.ok()) return valueOf.status();
  auto computedDefault = LeavesOutComputedDefault(*target->table, *valueOf);
  if (!computedDefault.ok()) return computedDefault.status();
  if (AllLiterals(insert) && !*computedDefault) {
    return InsertLiterals(session, *target, *valueOf, insert);
  }
  return InsertExpressions(session, *target, *valueOf, insert, declared, context);
}

}  // namespace engine::exec
