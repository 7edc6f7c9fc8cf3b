// Values in and out of SQLite.
//
// Storage: BIT, BYTE, SHORT, LONG as INTEGER (BIT -1 or 0); SINGLE, DOUBLE,
// DATETIME (the serial) and CURRENCY (the amount, rounded to four decimals)
// as REAL; TEXT and MEMO as TEXT; BINARY, LONGBINARY and GUID as BLOB.
// Reading needs the static Jet type of the field or expression, since the
// storage class alone does not tell a date from a double; for jetVariant the
// storage class decides (INTEGER: LONG, REAL: DOUBLE, TEXT: TEXT, BLOB: LONGBINARY).
#pragma once

#include <sqlite3.h>

#include "engine/values/value.h"

namespace engine {

void BindValue(sqlite3_stmt* statement, int index, const Value& value);
void SetResult(sqlite3_context* context, const Value& value);
Value ReadValue(sqlite3_value* value, JetType type);
Value ReadColumn(sqlite3_stmt* statement, int column, JetType type);

}  // namespace engine
