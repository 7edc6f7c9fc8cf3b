#include "engine/exec/make_table.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "engine/exec/create_table_executor.h"
#include "engine/exec/data_insert.h"
#include "engine/exec/database_host.h"
#include "engine/exec/schema_rules.h"
#include "engine/translate/query_translator.h"
#include "engine/values/decimal.h"

namespace engine::exec {

namespace {

constexpr int kTextSize = 255;
// The scale of a DECIMAL expression whose values differ in scale: as many
// decimals as leave 18 digits before the point.
constexpr int kUnknownScale = 10;

// A DECIMAL field takes the precision and scale of the table field it is;
// a DECIMAL expression every digit and the scale its result has (as its
// values list), or, where its values differ in scale, kUnknownScale.
void SetDecimalParts(const translate::ResultField& field, ast::TypeSpec& type) {
  if (field.column != nullptr && field.column->type == JetType::jetDecimal) {
    type.precision = field.column->precision;
    type.scale = field.column->scale;
    return;
  }
  type.precision = Decimal::kMaxPrecision;
  type.scale = field.scale >= 0 ? field.scale : kUnknownScale;
}

// The new field for one field of the result.
ast::ColumnDef NewField(const translate::ResultField& field) {
  ast::ColumnDef column;
  column.name = field.name;
  JetType type = field.column != nullptr ? field.column->type : field.type;
  int size = field.column != nullptr ? field.column->size : 0;
  // A value whose kind the data decides, or only Null, is kept as text.
  if (type == JetType::jetVariant || type == JetType::jetNull) type = JetType::jetText;
  if (type == JetType::jetText && size == 0) size = kTextSize;
  column.type.type = type;
  column.type.size = size;
  column.type.hasSize = size != 0;
  if (type == JetType::jetDecimal) SetDecimalParts(field, column.type);
  return column;
}

// Two result fields of one name, which Jet names t.f and u.f in a list of
// records: a table cannot hold both under that name.
Status CheckFieldNamedOnce(const std::string& target, const translate::ResultField& field) {
  if (field.column == nullptr || field.name == field.column->name ||
      !field.name.ends_with("." + field.column->name)) {
    return Status::Ok();
  }
  return Status::Semantic("The make-table query for '" + target +
                          "' has more than one field named '" + field.column->name + "' (one is " +
                          field.name + "); give them names of their own with AS.");
}

}  // namespace

bool MakesTable(const ast::SelectStatement& select) {
  const auto* query = std::get_if<ast::Query>(&select.body);
  if (query == nullptr) return false;
  for (const ast::Select& part : query->selects) {
    if (part.intoTable) return true;
  }
  return false;
}

Result<std::int64_t> RunMakeTable(const Session& session, ast::SelectStatement select,
                                  const std::vector<Value>* values) {
  auto* query = std::get_if<ast::Query>(&select.body);
  if (query == nullptr || query->selects.empty() || !query->selects.front().intoTable) {
    return Status::Semantic(
        "A make-table query names its new table with INTO in its first "
        "SELECT.");
  }
  ast::Select& first = query->selects.front();
  const std::string target = *first.intoTable;
  if (query->selects.size() > 1) {
    return Status::Semantic("The make-table query for '" + target +
                            "' is a UNION, which cannot make a table; make it from one SELECT.");
  }
  if (first.intoFile) {
    return Status::Semantic("The make-table query cannot make table '" + target +
                            "' in another database file ('" + *first.intoFile +
                            "'); make it in this one and copy it with INSERT INTO ... IN.");
  }
  ENGINE_RETURN_IF_ERROR(CheckNewObjectName(session.catalog, "table", target));
  first.intoTable.reset();

  ast::CreateTable create;
  create.table = target;
  {
    DatabaseHost host(session);
    translate::TranslationContext context(host);
    auto fields =
        translate::TranslateSelectStatement(select, context, translate::BindingOf(values));
    if (!fields.ok()) return fields.status();
    for (const translate::ResultField& field : fields->fields) {
      ENGINE_RETURN_IF_ERROR(CheckFieldNamedOnce(target, field));
      create.columns.push_back(NewField(field));
    }
  }
  ENGINE_RETURN_IF_ERROR(ExecuteCreateTable(session, create));

  ast::Insert insert;
  insert.table = target;
  insert.parameters = std::move(select.parameters);
  insert.select = std::make_unique<ast::Query>(std::move(*query));
  return RunInsert(session, insert, values);
}

}  // namespace engine::exec
