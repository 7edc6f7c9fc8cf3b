// CREATE [UNIQUE] INDEX: holds the statement against its grammar (index name,
// ON, an existing table, a field list with ASC or DESC, one WITH option,
// nothing after it), then hands the unchanged statement text to the engine
// and reopens the database. UNIQUE, ASC, DESC and the WITH option reach the
// engine inside the text; the field names are the engine's to judge.
//
// The dispatcher has taken CREATE [UNIQUE] INDEX; the cursor stands on the name.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

int ScriptInterpreter::CreateIndex() {
  Token current;
  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::invalidIndexName);
  // Only relations are looked up: an index of the same name on some table is
  // the engine's to refuse, since index names are unique per table.
  if (RelationExists(current.text.c_str()))
    return FailStatement(msg::IndexAlreadyExists(current.text));
  const std::string indexName = current.text;

  TakeToken(current);
  if (current.kind != onT) return FailStatement(msg::onMissingAfterIndex);
  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::IndexTableNameMissing(indexName));
  if (!TableExists(current.text.c_str())) {
    return FailStatement(msg::IndexTableUnknown(current.text, indexName));
  }
  TakeToken(current);
  if (current.kind != leftpT) return FailStatement(msg::leftParenthesisMissingAfterTable);

  for (;;) {
    TakeToken(current);
    if (current.kind != idT) return FailStatement(msg::fieldNameMissing);
    const std::string fieldName = current.text;
    LookAtToken(current);
    if (current.kind == ascT || current.kind == descT) {
      lexer.Next();
      LookAtToken(current);
    }
    if (current.kind != rightpT && current.kind != commaT) {
      return FailStatement(msg::IndexFieldListError(indexName, fieldName));
    }
    lexer.Next();
    if (current.kind == rightpT) break;
  }

  LookAtToken(current);
  if (current.kind == withT) {
    lexer.Next();
    TakeToken(current);
    if (current.kind == disallowT || current.kind == ignoreT) {
      TakeToken(current);
      if (current.kind != nullT) return FailStatement(msg::WithNullMissing(indexName));
    } else if (current.kind != primaryT) {
      return FailStatement(msg::WithOptionMissing(indexName));
    }
  }

  TakeToken(current);
  if (!EndsStatement(current)) return FailStatement(msg::semicolonMissingCreateTable);

  if (ExecuteStatementText(msg::ErrorCreatingIndex(indexName)) < 0) return -1;
  ReopenDatabase();
  Confirm(msg::IndexCreated(indexName));
  return 0;
}
