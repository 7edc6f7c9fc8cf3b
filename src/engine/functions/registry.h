// Registers the engine's SQL functions, aggregates, operators, LIKE, its own
// helpers (internal_functions.h) and the text collation on a SQLite
// connection. Called for every connection the engine opens, before any
// statement is prepared on it: registering later would expire the
// connection's prepared statements. The collation is registered when the
// first statement that needs it is prepared (SQLite asks for it), so that
// ICU's collation is opened only then (function_state.h).
#pragma once

#include <sqlite3.h>

#include "engine/status.h"

namespace engine::functions {

// The name of the collation of Jet's General sort order (ICU root collation,
// secondary strength), used on every text column and text comparison.
inline constexpr const char* kGeneralCollation = "JETGENERAL";

Status RegisterFunctions(sqlite3* db);

}  // namespace engine::functions
