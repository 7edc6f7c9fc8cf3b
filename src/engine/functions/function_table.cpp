#include "engine/functions/function_table.h"

namespace engine::functions {

const FunctionInfo* FindFunction(std::string_view) { return nullptr; }

}  // namespace engine::functions
