#include "engine/functions/function_impl.h"
namespace engine::functions {
std::span<const FunctionImpl> FormatFunctions() { return {}; }
}  // namespace engine::functions
