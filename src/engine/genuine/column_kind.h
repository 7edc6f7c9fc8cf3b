// ColumnKind: how a column of a genuine table becomes a column of the engine,
// and why some cannot.
//
// Every Jet type has an engine type. Of the ACE-only kinds, a large number
// (64-bit integer) becomes DECIMAL(19, 0), which holds every value exactly,
// and an extended date/time becomes DATETIME (a value outside DATETIME's
// years 100 to 9999 fails the read rather than being changed). A calculated
// field (ACE 14 and later) keeps the value Access computed, of the field's
// result type; that value is read, the expression is not kept. Attachments,
// multi-value and version-history fields, calculated DECIMAL fields (each
// value has a scale of its own) and types that no reader documents have no
// engine type that holds them: the column is kept, its values travel as
// Null, and `notRead` says why.
#pragma once

#include "engine/genuine/genuine_schema.h"
#include "engine/genuine/jet_format.h"
#include "engine/genuine/table_definition.h"

namespace engine::genuine {

inline constexpr int kBigIntPrecision = 19;
// What a calculated field adds to the size of its stored value.
inline constexpr int kCalculatedExtraBytes = 23;
// An extended date/time: 19 digits of days since 1/1/0001, ':', 12 digits of
// seconds of the day and 7 of ten-millionths, then ":7" and a 0 byte.
inline constexpr int kExtendedDateSize = 42;

// The engine's column for a definition's column; `jet3` tells how TEXT sizes
// count (Jet 3 in bytes that are characters, Jet 4 and ACE in UTF-16 bytes).
Column ColumnFromDefinition(const ColumnDefinition& definition, bool jet3);

// A calculated field: its stored value is wrapped (see DecodeCalculatedField).
bool IsCalculated(const ColumnDefinition& definition, bool jet3);

// The bytes a fixed-size value of the type takes; 0 for a variable type.
int FixedValueSize(int columnType);

}  // namespace engine::genuine
