// DELETE FROM: checks the statement up to the table after FROM (with the
// optional t.* and * forms before FROM), that every table named exists, and
// that only WHERE may follow; then hands the unchanged statement text to the
// engine. In verbose mode the count of deleted records follows.
//
// The cursor stands on the DELETE keyword.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

int ScriptInterpreter::DeleteFrom() {
  Token current;
  TakeToken(current);  // DELETE
  TakeToken(current);

  if (current.kind == idT) {  // DELETE t.* FROM ...
    if (!TableExists(current.text.c_str()))
      return FailStatement(msg::TableDoesNotExist(current.text));
    TakeToken(current);
    if (current.kind != dotT) return FailStatement(msg::dotAsteriskMissing);
    TakeToken(current);
    if (current.kind != asterixT) return FailStatement(msg::dotAsteriskMissing);
    TakeToken(current);
  }
  if (current.kind == asterixT) TakeToken(current);
  if (current.kind != fromT) return FailStatement(msg::fromMissing);

  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::invalidTableName);
  if (!TableExists(current.text.c_str()))
    return FailStatement(msg::TableDoesNotExist(current.text));
  const std::string tableName = current.text;

  TakeToken(current);
  if (current.kind == whereT) {
    lexer.Next();  // the condition is the engine's to judge
  } else if (!EndsStatement(current)) {
    return FailStatement(msg::semicolonMissingDeleteFrom);
  }

  const std::int64_t deleted = ExecuteStatementText(msg::ErrorDeletingFrom(tableName));
  if (deleted < 0) return -1;
  Confirm(msg::RecordsDeleted(deleted, tableName));
  return 0;
}
