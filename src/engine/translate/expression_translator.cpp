#include "engine/translate/expression_translator.h"

namespace engine::translate {

Result<TypedSql> TranslateExpression(const ast::Expr&, const Scope&, TranslationContext&) {
  return Status::Internal("Expressions are not translated yet.");
}

Result<std::string> TranslateCondition(const ast::Expr&, const Scope&, TranslationContext&) {
  return Status::Internal("Expressions are not translated yet.");
}

}  // namespace engine::translate
