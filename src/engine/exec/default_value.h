// DefaultValue: the DEFAULT of a field as the statements that make records
// store it. A default is kept in the catalog as its Jet SQL text: a value
// that names no field (a literal, or an expression such as Now()), stored
// into a record that leaves the field out, converted to the field's type as
// any stored value is.
#pragma once

#include <optional>
#include <string>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/status.h"
#include "engine/translate/translation_context.h"
#include "engine/values/value.h"

namespace engine::exec {

// The default of `column` when it is a literal, converted for storing into
// it; nullopt when the column has no default or its default is computed.
Result<std::optional<Value>> LiteralDefault(const catalog::Table& table,
                                            const catalog::Column& column);

// The SQL that stores the default of `column` (which has one) into it: the
// translated value within a jet_store call.
Result<std::string> DefaultStoreSql(const catalog::Table& table, const catalog::Column& column,
                                    translate::TranslationContext& context);

// A new default of `column`: one that names no field, and whose value stores
// into the field now. Fails with a description naming the field.
Status CheckDefault(const Session& session, const catalog::Table& table,
                    const catalog::Column& column);

}  // namespace engine::exec
