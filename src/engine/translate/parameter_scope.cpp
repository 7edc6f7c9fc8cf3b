#include "engine/translate/parameter_scope.h"

#include <string>
#include <utility>

namespace engine::translate {

Status DeclareParameters(const std::vector<ast::Parameter>& parameters,
                         const ParameterBinding& binding, std::string_view what,
                         TranslationContext& context, Scope& scope) {
  if (parameters.empty()) return Status::Ok();
  using Mode = ParameterBinding::Mode;
  if (binding.mode == Mode::refuse) {
    std::string names;
    for (const ast::Parameter& parameter : parameters) {
      names += (names.empty() ? "'" : ", '") + parameter.name + "'";
    }
    return Status::Semantic("The " + std::string(what) + " needs values for its parameters " +
                            names + ", which a script cannot supply.");
  }
  if (binding.mode == Mode::values &&
      (binding.values == nullptr || binding.values->size() != parameters.size())) {
    return Status::Internal("The values given do not match the parameters declared.");
  }
  ScopeSource declared;
  declared.sqlAlias = context.NewAlias();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const ast::Parameter& parameter = parameters[i];
    ScopeColumn column{parameter.name, parameter.name, parameter.type, nullptr, {}, -1, {}};
    if (binding.mode == Mode::values) {
      const Value& value = (*binding.values)[i];
      column.type = value.IsNull() ? parameter.type : value.type();
      column.boundSql = context.AddParameter(value);
    }
    declared.columns.push_back(std::move(column));
  }
  return scope.AddSource(std::move(declared));
}

}  // namespace engine::translate
