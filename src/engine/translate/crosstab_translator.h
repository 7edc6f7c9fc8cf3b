// The pivot columns of a TRANSFORM ... PIVOT crosstab: one column per pivot
// value, in sort order (or the IN list's values in its order), each the
// TRANSFORM aggregate over the records of its group that have that value.
// Without an IN list the values are read from the data when the query is
// translated, so a crosstab's columns are those of the data it runs on.
#pragma once

#include <string>
#include <vector>

#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"
#include "engine/values/jet_type.h"

namespace engine::translate {

struct CrosstabColumn {
  std::string name;  // the pivot value as text; "<>" for Null
  std::string sql;   // the cell: Null where the group has no record of the value
  JetType type = JetType::jetVariant;
};

// `from` and `where` are the translated FROM and WHERE of the crosstab's
// SELECT (an empty `where` for none), translated in `scope`.
Result<std::vector<CrosstabColumn>> TranslateCrosstabColumns(const ast::Transform& transform,
                                                             const Scope& scope,
                                                             const std::string& from,
                                                             const std::string& where,
                                                             TranslationContext& context);

}  // namespace engine::translate
