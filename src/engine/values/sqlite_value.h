// Values in and out of SQLite.
//
// Storage: BIT, BYTE, SHORT, LONG as INTEGER (BIT -1 or 0), CURRENCY as an
// INTEGER count of ten-thousandths; SINGLE, DOUBLE and DATETIME (the serial)
// as REAL; TEXT and MEMO as TEXT; BINARY, LONGBINARY and GUID as BLOB; a
// DECIMAL as a BLOB of its storage key (Decimal::Key), read back without
// trailing zeros (its field's scale is the reader's to give it).
// Reading needs the Jet type of the field or expression (its static type, or
// the value's own kind where the query gives one beside it), since the
// storage class alone does not tell a date from a double; for jetVariant the
// storage class decides (INTEGER: LONG, REAL: DOUBLE, TEXT: TEXT, BLOB: LONGBINARY).
// An INTEGER read as CURRENCY is its count of ten-thousandths; a REAL read
// as CURRENCY is an amount (so a file of catalog version 1 keeps them),
// rounded to four decimals (half to even); BIT is True for any nonzero number. A stored value that
// its static type cannot hold keeps its own kind rather than being cut: an integer beyond the
// type's range comes out as the narrowest of LONG or DOUBLE that holds it, a REAL beyond CURRENCY's
// or SINGLE's range as DOUBLE, a text where a number was expected as TEXT, a blob that is no
// 16-byte GUID as LONGBINARY. SQL Null reads as Null for every type.
//
// BindValue and SetResult copy texts and blobs (the Value need not outlive
// the statement); an empty blob stays an empty blob, not Null.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "engine/values/value.h"

namespace engine {

void BindValue(sqlite3_stmt* statement, int index, const Value& value);
// Binds values[0] to ?1, values[1] to ?2, ...
void BindValues(sqlite3_stmt* statement, const std::vector<Value>& values);
void SetResult(sqlite3_context* context, const Value& value);
Value ReadValue(sqlite3_value* value, JetType type);
Value ReadColumn(sqlite3_stmt* statement, int column, JetType type);
// The same value as ReadColumn, into `target`: a value that its type keeps
// as it is stored (a LONG, CURRENCY, DOUBLE, DATETIME, TEXT or MEMO) is
// assigned in place, reusing what `target` holds, so that a cursor reading
// row after row into the same values makes no new ones.
void ReadColumnInto(sqlite3_stmt* statement, int column, JetType type, Value& target);
// Column i into row[i] as ReadColumnInto reads it as types[i], for every
// column of the row (row and types of the same size).
void ReadColumnsInto(sqlite3_stmt* statement, const std::vector<JetType>& types,
                     std::vector<Value>& row);

}  // namespace engine
