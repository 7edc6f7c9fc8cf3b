#include "engine/translate/source_translator.h"

namespace engine::translate {

Result<std::string> TranslateSource(const ast::Source&, Scope&, TranslationContext&) {
  return Status::Internal("Sources are not translated yet.");
}

Result<std::string> TranslateFrom(const std::vector<ast::SourcePtr>&, Scope&, TranslationContext&) {
  return Status::Internal("Sources are not translated yet.");
}

}  // namespace engine::translate
