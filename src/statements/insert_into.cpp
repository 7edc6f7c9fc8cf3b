// INSERT INTO: checks the head of the statement (INTO, an existing table, the
// shape of an optional field list) and hands the unchanged statement text to
// the engine; the values or the SELECT that supplies the records are the
// engine's to judge. In verbose mode the count of inserted records follows.
//
// The messages after INTO are msgInfo, not msgLineError; they still fail the
// statement. The cursor stands on the INSERT keyword. A statement that
// begins as the last one whose head passed (checkedInsertHead) passes
// without its head being read again.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

int ScriptInterpreter::InsertInto() {
  if (!checkedInsertHead.Matches(statementText, database.CatalogVersion())) {
    if (CheckInsertHead() != 0) return -1;
    insertFailure = msg::ErrorInsertingInto(checkedInsertHead.table());
  }
  const std::string& tableName = checkedInsertHead.table();
  const std::int64_t inserted = ExecuteStatementText(insertFailure);
  if (inserted < 0) return -1;
  if (verbose) Confirm(msg::RecordsInserted(inserted, tableName));  // built only to be shown
  return 0;
}

int ScriptInterpreter::CheckInsertHead() {
  Token current;
  TakeToken(current);  // INSERT
  TakeToken(current);
  if (current.kind != intoT) return FailStatement(msg::intoMissing);

  const auto failInfo = [this](const std::string& text) {
    Report(text, msgInfo);
    return -1;
  };
  TakeToken(current);
  if (current.kind != idT) return failInfo(msg::insertTableNameMissing);
  const std::uint64_t catalogVersion = database.CatalogVersion();
  if (!TableExists(current.text.c_str())) return failInfo(msg::TableDoesNotExist(current.text));
  const std::string tableName = current.text;

  TakeToken(current);
  if (current.kind == leftpT) {
    for (;;) {
      TakeToken(current);
      if (current.kind != idT) return failInfo(msg::fieldNameMissing);
      TakeToken(current);
      if (current.kind == rightpT) break;
      if (current.kind != commaT) return failInfo(msg::fieldListCommaMissing);
    }
    TakeToken(current);  // VALUES or SELECT, left to the engine
  }
  checkedInsertHead.Remember(statementText, lexer.ScannedLength(), tableName, catalogVersion);
  return 0;
}
