// The text form of a genuine file that the independent checker's `dump`
// command prints, for what our reader gives: one line per item, tab-separated,
// the first field a tag (TABLE, COLUMN, HEADER, TYPES, ROW, ROWS, INDEX, END,
// RELATIONSHIP, QUERY, and PROP for a column's Required and DefaultValue as
// `dump --props` prints them), in the words of dump_text.h. Lines the
// checker does not have say what our reader did not read: NOTREAD (a column
// whose values were not read), QUERYNOTREAD and OTHER.
#pragma once

#include <ostream>

#include "engine/genuine/genuine_reader.h"

namespace kelvra_test {

// Writes the dump of `reader`'s file to `out`; fails when a table's rows
// cannot be read.
engine::Status WriteDump(engine::genuine::GenuineReader& reader, const std::string& fileName,
                         std::ostream& out);

// One value as the dump prints it.
std::string DumpValue(const engine::Value& value, const engine::genuine::Column& column);

}  // namespace kelvra_test
