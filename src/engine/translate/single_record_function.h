// The SQL aggregate jet_single_record, through which a subquery used as a
// value passes its field: it answers the one record's value (Null for no
// record) and fails the statement with Jet's description when the subquery
// gives more than one record, where SQLite alone would take the first.
//
// Registration expires the connection's prepared statements, so it happens
// once per connection, when the first such subquery is translated.
#pragma once

#include <sqlite3.h>

#include "engine/status.h"

namespace engine::translate {

inline constexpr const char* kSingleRecordFunction = "jet_single_record";
inline constexpr const char* kMoreThanOneRecord =
    "At most one record can be returned by this subquery.";

// Registers jet_single_record on the connection unless it knows it already.
Status EnsureSingleRecordFunction(sqlite3* db);

}  // namespace engine::translate
