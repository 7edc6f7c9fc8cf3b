#include "engine/translate/data_runner.h"

#include <variant>

#include "engine/translate/data_delete.h"
#include "engine/translate/data_insert.h"
#include "engine/translate/data_update.h"

namespace engine::translate {

Result<std::int64_t> ExecuteData(Database& database, const ast::Statement& statement) {
  if (const auto* insert = std::get_if<ast::Insert>(&statement)) {
    return RunInsert(database, *insert);
  }
  if (const auto* update = std::get_if<ast::Update>(&statement)) {
    return RunUpdate(database, *update);
  }
  if (const auto* remove = std::get_if<ast::Delete>(&statement)) {
    return RunDelete(database, *remove);
  }
  return Status::Internal("A statement that is not INSERT, UPDATE or DELETE reached ExecuteData.");
}

}  // namespace engine::translate
