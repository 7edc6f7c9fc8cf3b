#include "engine/exec/record_copy.h"

#include <sqlite3.h>

#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using sqlite::QuoteQualified;
using translate::ResultField;

namespace {

// SQLite refuses Null in the field: NOT NULL as declared (primary key
// fields are declared so), and every BIT.
bool NeverNull(const catalog::Column& column) {
  return column.notNull || column.type == JetType::jetBit;
}

bool JoinsOuter(const ast::Source& source) {
  if (source.kind != ast::SourceKind::join) return false;
  return source.join != ast::JoinKind::inner || JoinsOuter(*source.left) ||
         JoinsOuter(*source.right);
}

bool IsPlainTableSelect(const ast::Query& query) {
  if (query.selects.size() != 1 || !query.orderBy.empty()) return false;
  const ast::Select& select = query.selects[0];
  return select.quantifier == ast::SetQuantifier::all && !select.top.has_value() &&
         !select.intoTable.has_value() && select.from.size() == 1 &&
         select.from[0]->kind == ast::SourceKind::table && select.where == nullptr &&
         select.groupBy.empty() && select.having == nullptr;
}

// Whether the SQLite table of `table` in `schema` has exactly the table's
// fields, in the catalog's order. Read from the result columns of a SELECT *
// that is prepared once and never run.
Result<bool> HoldsFieldsInOrder(sqlite::Connection& connection, const std::string& schema,
                                const catalog::Table& table) {
  auto all = connection.Prepare("SELECT * FROM " + QuoteQualified(schema, table.sqliteName));
  if (!all.ok()) return all.status();
  if (all->ColumnCount() != static_cast<int>(table.columns.size())) return false;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const char* name = sqlite3_column_name(all->get(), static_cast<int>(i));
    if (name == nullptr || table.columns[i].sqliteName != name) return false;
  }
  return true;
}

}  // namespace

bool HasOuterJoin(const ast::Query& query) {
  for (const ast::Select& select : query.selects) {
    for (const ast::SourcePtr& source : select.from) {
      if (JoinsOuter(*source)) return true;
    }
  }
  return false;
}

bool StoresAsItIs(const ResultField& field, const DataTarget& target, const catalog::Column& column,
                  bool outerJoined) {
  const catalog::Column* source = field.storedColumn;
  if (source == nullptr || field.storedSchema != target.schema || source->type != column.type) {
    return false;
  }
  const bool takesNull =
      !column.counter && column.type != JetType::jetBit && !IsRequired(*target.table, column);
  if (!takesNull && (outerJoined || !NeverNull(*source))) return false;
  switch (column.type) {
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
    case JetType::jetCurrency:
    case JetType::jetSingle:
    case JetType::jetDouble:
    case JetType::jetDateTime:
    case JetType::jetMemo:
    case JetType::jetLongBinary:
    case JetType::jetGuid:
      return true;
    case JetType::jetText:
    case JetType::jetBinary:
      return source->size > 0 && source->size <= column.size;
    default:
      return false;
  }
}

const catalog::Table* CopiedTable(const ast::Query& query, const std::vector<ResultField>& fields,
                                  const std::vector<int>& valueOf, const DataTarget& target) {
  const catalog::Table& table = *target.table;
  if (!IsPlainTableSelect(query) || fields.size() != table.columns.size()) return nullptr;
  const catalog::Table* source = fields.empty() ? nullptr : fields[0].storedTable;
  // A table of an old file read as it is holds CURRENCY in another form.
  if (source == nullptr || source->currencyAsAmounts ||
      source->columns.size() != table.columns.size()) {
    return nullptr;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ResultField& field = fields[i];
    if (valueOf[i] != static_cast<int>(i) || field.storedTable != source ||
        field.storedColumn != &source->columns[i] ||
        !StoresAsItIs(field, target, table.columns[i], false)) {
      return nullptr;
    }
  }
  return source;
}

Result<std::string> RecordCopySql(sqlite::Connection& connection, const DataTarget& target,
                                  const catalog::Table& source, const std::string& sourceSchema) {
  auto sourceInOrder = HoldsFieldsInOrder(connection, sourceSchema, source);
  if (!sourceInOrder.ok()) return sourceInOrder.status();
  auto targetInOrder = HoldsFieldsInOrder(connection, target.schema, *target.table);
  if (!targetInOrder.ok()) return targetInOrder.status();
  if (!*sourceInOrder || !*targetInOrder) return std::string();
  return "INSERT INTO " + target.sqlName + " SELECT * FROM " +
         QuoteQualified(sourceSchema, source.sqliteName);
}

}  // namespace engine::exec
