// INSERT INTO t [(fields)] VALUES (...) and INSERT INTO t [(fields)] SELECT ...
//
// The SQLite INSERT always lists every column of the table, so that a field
// left out gets its Jet default explicitly: the next COUNTER number, False
// for BIT, Null otherwise (which a required field refuses). VALUES made of
// literals only (the common case of a script) are converted in C++ and bound
// to one cached prepared statement per table and field list; other values
// are translated and converted by jet_store as SQLite computes them. A
// SELECT's fields go to the target fields of the same name when no field
// list is given; the fields stored alike in both tables go in as they are,
// and a SELECT of one table's records as SQLite copies them (record_copy.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

// An INSERT INTO a table of the database's own file whose VALUES are all
// literals (or numbers with a sign), made ready once for statements that
// differ only in those values. It holds the catalog's own table entry: it
// is good until the next schema change or reload of the catalog.
struct LiteralInsertPlan {
  catalog::Table* table = nullptr;
  std::string sqlName;       // the table's quoted qualified SQLite name
  std::vector<int> valueOf;  // for every column, the position of its value, or -1
  std::string sql;           // the prepared INSERT, one parameter for every column
};

// The plan of `insert`, found without touching the file; nullopt when the
// statement is none of that kind or would fail before its values are
// stored (RunInsert then reports why).
std::optional<LiteralInsertPlan> PlanLiteralInsert(const Session& session,
                                                   const ast::Insert& insert);

// Runs a statement of the plan's shape, whose VALUES are `values` in their
// order, as RunInsert runs it: inside the caller's transaction, answering
// the records inserted, with RunInsert's descriptions for its failures.
Result<std::int64_t> RunLiteralInsert(const Session& session, const LiteralInsertPlan& plan,
                                      const std::vector<Value>& values);

// Runs inside the caller's transaction; answers the records inserted.
// `values`: the values of the statement's declared parameters (EXECUTE), as
// ExecuteData takes them.
Result<std::int64_t> RunInsert(const Session& session, const ast::Insert& insert,
                               const std::vector<Value>* values = nullptr);

}  // namespace engine::exec
