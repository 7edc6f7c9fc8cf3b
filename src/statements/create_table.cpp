// CREATE TABLE: holds the statement against its grammar (table name, column
// names, data types, lengths, the closing parenthesis, nothing after it),
// lets the constraint readers check what follows each data type and the
// closing table constraint, then hands the unchanged statement text to the
// engine and reopens the database.
//
// The dispatcher has taken CREATE and TABLE; the cursor stands on the name.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

namespace {

// TEXT and BINARY columns need a length in parentheses; no other type has one.
bool NeedsLength(TokenKind type) { return type == textT || type == binaryT; }

}  // namespace

int ScriptInterpreter::CreateTable() {
  Token current;
  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::InvalidTableNameDash(current.text));
  if (TableExists(current.text.c_str()))
    return FailStatement(msg::TableAlreadyExists(current.text));
  const std::string tableName = current.text;

  TakeToken(current);
  if (current.kind != leftpT)
    return FailStatement(msg::LeftParenthesisMissingAfterTable(tableName));

  for (;;) {
    TakeToken(current);
    // A column may be named with the keyword PARAMETERS, here and only here.
    if (current.kind == parametersT) {
      current.kind = idT;
      current.text = "Parameters";
    }
    if (current.kind == constraintT) {
      if (ReadTableConstraint(current) != 0) return -1;
      break;
    }
    if (current.kind != idT) return FailStatement(msg::fieldNameOrConstraintMissing);
    const std::string fieldName = current.text;

    TakeToken(current);
    if (!IsDataTypeKind(current.kind)) return FailStatement(msg::FieldTypeMissing(fieldName));
    if (NeedsLength(current.kind)) {
      TakeToken(current);
      if (current.kind != leftpT) return FailStatement(msg::FieldLengthMissing(fieldName));
      TakeToken(current);
      if (current.kind != intT) return FailStatement(msg::FieldLengthMissing(fieldName));
      TakeToken(current);
      if (current.kind != rightpT) {
        return FailStatement(msg::RightParenthesisMissingAfterLength(fieldName));
      }
    }

    TakeToken(current);
    if (ReadColumnConstraints(current, fieldName) != 0) return -1;
    if (current.kind == rightpT) break;
    if (current.kind != commaT) return FailStatement(msg::CommaMissingAfterField(fieldName));
  }

  TakeToken(current);
  if (!EndsStatement(current)) return FailStatement(msg::semicolonMissingCreateTable);

  if (ExecuteStatementText(msg::ErrorCreatingTable(tableName)) < 0) return -1;
  ReopenDatabase();
  Confirm(msg::TableCreated(tableName));
  return 0;
}
