// The engine's own SQL functions, which no Jet expression names: the
// translated statements call them to give SQLite Jet's behaviour where a
// value is stored or a subquery stands for a value. Registered on every
// connection with the others (RegisterFunctions), and only for direct use in
// statements (never in a schema, view or trigger).
//
// jet_store(value, valueType, fieldType, size, precision, scale, required,
// field): every value
// that a data statement computes in SQL (INSERT ... SELECT, UPDATE SET,
// INSERT VALUES with expressions) passes through it on its way into a
// column. It reads `value` as a Value of the Jet type `valueType` (the static
// type of the translated expression), converts it with ConvertForStore to the
// column described by the other arguments, and answers the stored form. A
// value that does not convert fails the statement: the step answers
// SQLITE_CONSTRAINT_FUNCTION and the connection's error message is the
// conversion's description.
//
// jet_single_record(value): the aggregate through which a subquery used as a
// value passes its field. It answers the one record's value (Null for no
// record) and fails the statement with kMoreThanOneRecord when the subquery
// gives more than one record, where SQLite alone would take the first.
#pragma once

namespace engine::functions {

inline constexpr const char* kStore = "jet_store";
inline constexpr int kStoreArguments = 8;
inline constexpr const char* kSingleRecord = "jet_single_record";
inline constexpr const char* kMoreThanOneRecord =
    "At most one record can be returned by this subquery.";

}  // namespace engine::functions
