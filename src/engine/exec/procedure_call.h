// ProcedureCall: EXECUTE procedure value, ... as it runs: the stored query's
// statement, parsed from its text, and one value for each parameter it
// declares, converted to the parameter's type as Jet converts a parameter's
// value. Jet 4 keeps a procedure as a stored query; EXECUTE runs any stored
// query, view or procedure.
#pragma once

#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

struct ProcedureCall {
  std::string name;  // as the catalog spells it
  ast::Statement statement;
  std::vector<Value> values;  // one per declared parameter, in order
};

// The procedure that `execute` names, with its values. Fails, naming the
// procedure: a missing one, a stored text that no longer parses, a value
// that is no literal, too few or too many values, a value that does not
// convert to its parameter's type.
Result<ProcedureCall> PrepareCall(const catalog::Catalog& catalog, const ast::Execute& execute);

// The parameters a statement declares; nullptr for a statement that takes
// none.
const std::vector<ast::Parameter>* DeclaredParameters(const ast::Statement& statement);

}  // namespace engine::exec
