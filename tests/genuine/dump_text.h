// The words and escapes of the text form that the independent checker's
// `dump` command prints: the names of the column types and query kinds, the
// index and relation flags, text escaped as the checker escapes it, bytes as
// hex. dump_format.h writes that form from what our reader gives and
// dump_reader.h reads the checker's back; both take every word from here, so
// that what one writes the other reads. Test-only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/genuine/genuine_schema.h"

namespace kelvra_test {

// Text with a backslash, tab, line feed, carriage return and the other
// control characters escaped (\\, \t, \n, \r, \xHH).
std::string EscapeDumpText(const std::string& text);
// The text an escaped one stands for; the checker's \uHHHH (an unpaired
// surrogate, which UTF-8 cannot hold) becomes U+FFFD.
std::string UnescapeDumpText(const std::string& text);

// Bytes as lower-case hex, and back.
std::string HexText(const engine::Value::Bytes& bytes);
engine::Value::Bytes BytesFromHex(const std::string& hex);

// The dump's name of a column's type: NUMERIC for a DECIMAL column, UNKNOWN
// for a type the dump has no name for.
std::string DumpTypeName(const engine::genuine::Column& column);
// Sets the column's type (and `decimal` for NUMERIC) from the dump's name;
// false for a name it does not know.
bool SetDumpType(const std::string& name, engine::genuine::Column& column);

// The dump's name of a query kind, and back.
const char* DumpQueryKindName(engine::genuine::QueryKind kind);
std::optional<engine::genuine::QueryKind> DumpQueryKind(const std::string& name);

// A flag field: the names of the flags that are set joined by ',', "-" for
// none. A flag in the text may carry a value ("name=..."), which is ignored.
template <typename T>
struct DumpFlag {
  bool T::*member;
  const char* name;
};
extern const std::vector<DumpFlag<engine::genuine::Index>> kIndexFlags;
extern const std::vector<DumpFlag<engine::genuine::Relation>> kRelationFlags;

template <typename T>
std::string DumpFlagsText(const T& item, const std::vector<DumpFlag<T>>& flags) {
  std::string out;
  for (const DumpFlag<T>& flag : flags) {
    if (item.*flag.member) out += (out.empty() ? "" : ",") + std::string(flag.name);
  }
  return out.empty() ? "-" : out;
}

// Whether the flag field `text` names `flag`.
bool HasDumpFlag(const std::string& text, const std::string& flag);

// Sets every flag of `flags` in `item` to whether `text` names it.
template <typename T>
void SetDumpFlags(const std::string& text, const std::vector<DumpFlag<T>>& flags, T& item) {
  for (const DumpFlag<T>& flag : flags) item.*flag.member = HasDumpFlag(text, flag.name);
}

}  // namespace kelvra_test
