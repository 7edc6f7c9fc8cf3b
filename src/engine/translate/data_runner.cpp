#include "engine/translate/data_runner.h"

namespace engine::translate {

Result<std::int64_t> ExecuteData(Database&, const ast::Statement&) {
  return Status::Internal("Data statements are not built yet.");
}

}  // namespace engine::translate
