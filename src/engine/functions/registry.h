// Registers the engine's SQL functions, aggregates, LIKE and the text
// collation on a SQLite connection. Called for every connection the engine
// opens, before any statement runs on it.
#pragma once

#include <sqlite3.h>

#include "engine/status.h"

namespace engine::functions {

// The name of the collation of Jet's General sort order (ICU root collation,
// secondary strength), used on every text column and text comparison.
inline constexpr const char* kGeneralCollation = "JETGENERAL";

Status RegisterFunctions(sqlite3* db);

}  // namespace engine::functions
