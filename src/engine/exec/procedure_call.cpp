#include "engine/exec/procedure_call.h"

#include <utility>
#include <variant>

#include "engine/exec/data_literal.h"
#include "engine/sql/parser.h"
#include "engine/values/conversion.h"

namespace engine::exec {

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

std::string NamesOf(const std::vector<ast::Parameter>& parameters) {
  std::string names;
  for (const ast::Parameter& parameter : parameters) {
    names += (names.empty() ? "" : ", ") + Quote(parameter.name);
  }
  return names;
}

// A parameter's value as its declared type holds it; a VALUE parameter
// takes any value as it is.
Result<Value> ParameterValue(const Value& given, const ast::Parameter& parameter) {
  if (parameter.type == JetType::jetVariant) return given;
  StoreTarget target;
  target.type = parameter.type;
  target.size = parameter.size;
  target.field = parameter.name;
  return ConvertForStore(given, target);
}

}  // namespace

const std::vector<ast::Parameter>* DeclaredParameters(const ast::Statement& statement) {
  if (const auto* select = std::get_if<ast::SelectStatement>(&statement)) {
    return &select->parameters;
  }
  if (const auto* insert = std::get_if<ast::Insert>(&statement)) return &insert->parameters;
  if (const auto* update = std::get_if<ast::Update>(&statement)) return &update->parameters;
  if (const auto* remove = std::get_if<ast::Delete>(&statement)) return &remove->parameters;
  return nullptr;
}

Result<ProcedureCall> PrepareCall(const catalog::Catalog& catalog, const ast::Execute& execute) {
  const catalog::StoredQuery* stored = catalog.FindQuery(execute.procedure);
  if (stored == nullptr) {
    return Status::Semantic("The procedure " + Quote(execute.procedure) + " does not exist.");
  }
  auto parsed = sql::ParseStatement(stored->sql);
  if (!parsed.ok()) {
    return Status::Semantic("The procedure " + Quote(stored->name) +
                            " cannot be run: " + parsed.status().description());
  }
  ProcedureCall call{stored->name, std::move(*parsed), {}};
  static const std::vector<ast::Parameter> kNone;
  const std::vector<ast::Parameter>* declared = DeclaredParameters(call.statement);
  const std::vector<ast::Parameter>& parameters = declared != nullptr ? *declared : kNone;
  if (execute.values.size() != parameters.size()) {
    std::string takes = parameters.empty() ? "no values"
                                           : std::to_string(parameters.size()) + " value(s), for " +
                                                 NamesOf(parameters);
    return Status::Semantic("The procedure " + Quote(stored->name) + " takes " + takes +
                            "; the EXECUTE statement gives " +
                            std::to_string(execute.values.size()) + ".");
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    Value scratch;
    const Value* literal = LiteralOf(*execute.values[i], scratch);
    if (literal == nullptr) {
      return Status::Semantic("The value for parameter " + Quote(parameters[i].name) +
                              " of procedure " + Quote(stored->name) +
                              " must be a literal: a number, a text, a date, True, False or Null.");
    }
    auto value = ParameterValue(*literal, parameters[i]);
    if (!value.ok()) {
      return Status::Error(value.status().code(),
                           "Parameter " + Quote(parameters[i].name) + " of procedure " +
                               Quote(stored->name) +
                               " cannot take the value given: " + value.status().description());
    }
    call.values.push_back(std::move(*value));
  }
  return call;
}

}  // namespace engine::exec
