#include "engine/translate/translation_context.h"

#include <utility>

#include "engine/sqlite/quote_identifier.h"

namespace engine::translate {

namespace {

std::string ParameterText(std::size_t number, const std::string& literalTable) {
  if (literalTable.empty()) return "?" + std::to_string(number);
  return "(SELECT \"value\" FROM " + literalTable + " WHERE \"key\" = " + std::to_string(number) +
         ")";
}

}  // namespace

std::string TranslationContext::AddParameter(Value value) {
  if (shareEqualParameters) {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
      if (parameters_[i] == value) return ParameterText(i + 1, literalTable_);
    }
  }
  parameters_.push_back(std::move(value));
  return ParameterText(parameters_.size(), literalTable_);
}

std::string TranslationContext::NewAlias() { return "s" + std::to_string(nextAlias_++); }

std::string TranslationContext::AddCommonTable(const std::string& sql) {
  if (!literalTable_.empty()) return "(" + sql + ")";  // a trigger holds no WITH
  // Every table the SQL names is qualified by its schema, so no table can
  // be mistaken for a common table of the same name.
  std::string name = sqlite::QuoteIdentifier("jet_q" + std::to_string(++commonTableCount_));
  if (!commonTables_.empty()) commonTables_ += ", ";
  commonTables_ += name + " AS (" + sql + ")";
  return name;
}

std::string TranslationContext::WithCommonTables(const std::string& statement) const {
  if (commonTables_.empty()) return statement;
  return "WITH " + commonTables_ + " " + statement;
}

Status TranslationContext::EnterStoredQuery(std::string_view name, std::string_view schema) {
  std::string folded = std::string(schema) + "." + catalog::FoldName(name);
  for (const std::string& open : storedQueries_) {
    if (open == folded) {
      return Status::Error(
          StatusCode::circularReference,
          "The query '" + std::string(name) + "' uses itself, directly or through other queries.");
    }
  }
  storedQueries_.push_back(std::move(folded));
  return Status::Ok();
}

void TranslationContext::LeaveStoredQuery() {
  if (!storedQueries_.empty()) storedQueries_.pop_back();
}

}  // namespace engine::translate
