// ParameterScope: the parameters a statement declares (PARAMETERS name type,
// ...) as names that its expressions may use. A script supplies no values
// for them, so a statement that declares parameters runs only through
// EXECUTE, which gives one value for each; a query stored as a view or a
// procedure is checked with its parameters as names of their declared types.
#pragma once

#include <string_view>
#include <vector>

#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/values/value.h"

namespace engine::translate {

struct ParameterBinding {
  enum class Mode {
    refuse,    // no values: a statement that declares parameters fails, naming them
    asFields,  // typed names for checking: the SQL is never run
    values,    // the values given by EXECUTE, bound
  };
  Mode mode = Mode::refuse;
  // Mode::values: one per declared parameter, in order, each of its
  // parameter's declared type. Must outlive the translation.
  const std::vector<Value>* values = nullptr;
};

// The given values (EXECUTE), or none: refused.
inline ParameterBinding BindingOf(const std::vector<Value>* values) {
  if (values == nullptr) return {};
  return ParameterBinding{ParameterBinding::Mode::values, values};
}

// Adds the declared parameters to `scope` as one source, as `binding` says;
// nothing when none is declared. `what` names the statement in the
// description of a refusal ("query", "statement").
Status DeclareParameters(const std::vector<ast::Parameter>& parameters,
                         const ParameterBinding& binding, std::string_view what,
                         TranslationContext& context, Scope& scope);

}  // namespace engine::translate
