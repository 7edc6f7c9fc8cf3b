// The generated cases the Jet 4 writer is checked with: a schema and the
// rows of each of its tables. Test-only.
#pragma once

#include <string>
#include <vector>

#include "engine/genuine/genuine_schema.h"

namespace kelvra_test {

struct WriterCase {
  std::string name;
  engine::genuine::Schema schema;
  std::vector<std::vector<engine::genuine::Row>> rows;  // one list a table
};

// Every Jet type with its edge values: Null, empty and 255-character text,
// non-Latin text and emoji, a MEMO and a LONGBINARY of 1 MB, dates of the
// years 100 and 9999 with times, the CURRENCY limits, DECIMAL.
WriterCase EveryTypeCase();
// Multi-field and descending indexes of every key type, unique indexes with
// Nulls, an ignore-nulls index, text keys with accents, punctuation and
// characters outside the BMP.
WriterCase IndexCase();
// Relations: enforced with cascading updates, deletes and Nulls, over one
// field and over two, and one that is not enforced.
WriterCase RelationCase();
// The relation case's tables with saved queries of every kind, written in
// the engine's Jet SQL: select (joins, DISTINCT, TOP, GROUP BY, HAVING,
// ORDER BY, parameters), union, crosstab, make-table, append (from a SELECT
// and from VALUES), update, delete, data definition and pass-through.
WriterCase QueryCase();
// A table of 255 fields with long names, whose definition spans pages.
WriterCase WideCase();
// The large table (large_table.h) with its `records` records.
WriterCase LargeCase(int records);

// The Values as a column takes them, for building rows.
engine::genuine::Column MakeColumn(const std::string& name, engine::JetType type, int size = 0);

}  // namespace kelvra_test
