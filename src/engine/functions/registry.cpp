#include "engine/functions/registry.h"

namespace engine::functions {

Status RegisterFunctions(sqlite3*) { return Status::Ok(); }

}  // namespace engine::functions
