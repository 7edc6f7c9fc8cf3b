// StatementSummary: what kind of statement a Jet SQL text is and which
// objects it names, read from its first words without parsing it whole.
//
// A caller that runs statements of any kind (the full Jet SQL mode of the
// script runner) asks for it to decide whether the text is listed as a
// query or executed, and to confirm what the statement did in its own words.
// The summary never fails: a text it cannot place is `unknown`, and running
// it gives the parser's own description of what is wrong.
#pragma once

#include <string>

namespace engine {

enum class StatementKind {
  unknown,
  query,  // SELECT, TRANSFORM, a parenthesised UNION: listed, not executed
  createTable,
  createIndex,
  createView,
  createProcedure,
  alterTable,
  dropTable,
  dropIndex,
  dropView,
  dropProcedure,
  insert,
  update,
  remove,     // DELETE
  makeTable,  // SELECT ... INTO
};

struct StatementSummary {
  StatementKind kind = StatementKind::unknown;
  // The object the statement makes, changes or drops (a table, an index, a
  // view or a procedure), as written without its brackets.
  std::string object;
  // The table whose records or indexes it changes: the target of INSERT,
  // UPDATE, DELETE and SELECT ... INTO, the table of CREATE INDEX and DROP
  // INDEX.
  std::string table;
  // EXECUTE: the procedure run; the rest of the summary is that of its
  // stored statement.
  std::string procedure;
};

}  // namespace engine
