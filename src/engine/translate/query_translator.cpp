#include "engine/translate/query_translator.h"

namespace engine::translate {

Result<TranslatedQuery> TranslateQuery(const ast::Query&, const Scope*, TranslationContext&) {
  return Status::Internal("Queries are not translated yet.");
}

Result<TranslatedQuery> TranslateSelectStatement(const ast::SelectStatement&, TranslationContext&) {
  return Status::Internal("Queries are not translated yet.");
}

}  // namespace engine::translate
