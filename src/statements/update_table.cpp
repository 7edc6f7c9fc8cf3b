// UPDATE: checks the table, SET and every assignment of the SET list, each of
// which must give a field one literal (an integer, a real or a string), then
// hands the unchanged statement text to the engine. WHERE and what follows it
// are the engine's to judge. In verbose mode the count of updated records
// follows.
//
// The cursor stands on the UPDATE keyword.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

namespace {

bool IsLiteral(TokenKind kind) { return kind == intT || kind == realT || kind == stringT; }

}  // namespace

int ScriptInterpreter::UpdateTable() {
  Token current;
  TakeToken(current);  // UPDATE
  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::invalidTableName);
  if (!TableExists(current.text.c_str()))
    return FailStatement(msg::TableDoesNotExist(current.text));
  const std::string tableName = current.text;

  TakeToken(current);
  if (current.kind != setT) return FailStatement(msg::setMissing);

  for (;;) {
    TakeToken(current);
    if (current.kind != idT) return FailStatement(msg::fieldNameMissing);
    const std::string fieldName = current.text;
    TakeToken(current);
    if (current.kind != ekvT) return FailStatement(msg::EqualsMissing(fieldName));
    TakeToken(current);
    if (!IsLiteral(current.kind)) return FailStatement(msg::ValueMissing(fieldName));
    TakeToken(current);
    if (current.kind == whereT || current.kind == endfileT) break;
    if (current.kind != commaT) return FailStatement(msg::commaMissing);
  }

  const std::int64_t updated = ExecuteStatementText(msg::ErrorUpdatingTable(tableName));
  if (updated < 0) return -1;
  Confirm(msg::RecordsUpdated(updated, tableName));
  return 0;
}
