#include "engine/exec/data_runner.h"

#include <variant>

#include "engine/exec/data_delete.h"
#include "engine/exec/data_insert.h"
#include "engine/exec/data_update.h"

namespace engine::exec {

Result<std::int64_t> ExecuteData(const Session& session, const ast::Statement& statement,
                                 const std::vector<Value>* values) {
  if (const auto* insert = std::get_if<ast::Insert>(&statement)) {
    return RunInsert(session, *insert, values);
  }
  if (const auto* update = std::get_if<ast::Update>(&statement)) {
    return RunUpdate(session, *update, values);
  }
  if (const auto* remove = std::get_if<ast::Delete>(&statement)) {
    return RunDelete(session, *remove, values);
  }
  return Status::Internal("A statement that is not INSERT, UPDATE or DELETE reached ExecuteData.");
}

}  // namespace engine::exec
