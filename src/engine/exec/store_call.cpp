#include "engine/exec/store_call.h"

#include "engine/functions/internal_functions.h"

namespace engine::exec {

std::string StoreCall(std::string_view valueSql, JetType valueType, const catalog::Column& column,
                      bool required, std::string_view fieldParameter, std::string_view valueKind) {
  std::string call = functions::kStore;
  call += '(';
  call += valueSql;
  call += ", ";
  call += valueKind.empty() ? std::to_string(static_cast<int>(valueType)) : std::string(valueKind);
  call += ", " + std::to_string(static_cast<int>(column.type));
  call += ", " + std::to_string(column.size);
  call += ", " + std::to_string(column.precision);
  call += ", " + std::to_string(column.scale);
  call += required ? ", 1, " : ", 0, ";
  call += fieldParameter;
  call += ')';
  return call;
}

}  // namespace engine::exec
