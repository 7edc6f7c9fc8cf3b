// CREATE TABLE's constraint readers: what may follow a column's data type
// (NOT NULL and one CONSTRAINT clause) and the one table constraint that may
// close the column list. They check the clauses' shape and that every table
// named after REFERENCES exists; the clauses reach the engine inside the
// unchanged statement text, and the engine makes the keys and relations.
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

namespace {

bool IsColumnConstraintType(TokenKind kind) {
  return kind == primaryT || kind == uniqueT || kind == notT || kind == referencesT;
}

bool IsTableConstraintType(TokenKind kind) {
  return kind == primaryT || kind == uniqueT || kind == notT || kind == foreignT;
}

}  // namespace

int ScriptInterpreter::ReadColumnConstraints(Token& current, const std::string& fieldName) {
  if (current.kind == notT) {
    TakeToken(current);
    if (current.kind != nullT) return FailStatement(msg::SolitaryNot(fieldName));
    TakeToken(current);
  }
  if (current.kind != constraintT) return 0;

  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::ColumnConstraintNameMissing(fieldName));
  TakeToken(current);
  if (!IsColumnConstraintType(current.kind)) {
    return FailStatement(msg::ColumnConstraintTypeMissing(fieldName));
  }
  switch (current.kind) {
    case notT:
      TakeToken(current);
      if (current.kind != nullT) return FailStatement(msg::ColumnNullMissing(fieldName));
      TakeToken(current);
      return 0;
    case primaryT:
      TakeToken(current);
      if (current.kind != keyT) return FailStatement(msg::ColumnKeyMissing(fieldName));
      TakeToken(current);
      return 0;
    case uniqueT:
      TakeToken(current);
      return 0;
    default:  // referencesT
      break;
  }

  TakeToken(current);
  if (current.kind != idT) {
    return FailStatement(msg::ColumnReferencedTableMissing(fieldName));
  }
  if (!TableExists(current.text.c_str())) {
    return FailStatement(msg::ColumnReferencedTableUnknown(current.text, fieldName));
  }
  TakeToken(current);
  if (current.kind == leftpT) {
    TakeToken(current);
    if (current.kind != idT) return FailStatement(msg::ColumnForeignFieldMissing(fieldName));
    TakeToken(current);
    if (current.kind != rightpT) {
      return FailStatement(msg::ColumnForeignFieldNotClosed(fieldName));
    }
    TakeToken(current);
  }
  return 0;
}

int ScriptInterpreter::ReadFieldNames(Token& current) {
  for (;;) {
    TakeToken(current);
    if (current.kind != idT) {
      return FailStatement(msg::constraintFieldNameMissing);
    }
    TakeToken(current);
    if (current.kind == rightpT) return 0;
    if (current.kind != commaT) return FailStatement(msg::fieldListCommaMissing);
  }
}

int ScriptInterpreter::ReadTableConstraint(Token& current) {
  // The keyword CONSTRAINT stands in for a name as well; the engine judges it.
  TakeToken(current);
  if (current.kind != idT && current.kind != constraintT) {
    return FailStatement(msg::constraintNameMissing);
  }
  TakeToken(current);
  if (!IsTableConstraintType(current.kind)) {
    return FailStatement(msg::constraintTypeMissing);
  }

  if (current.kind == foreignT) {
    TakeToken(current);
    if (current.kind != keyT) return FailStatement(msg::foreignKeyMissing);
    TakeToken(current);
    if (current.kind != leftpT) {
      return FailStatement(msg::constraintFieldListMissing);
    }
    if (ReadFieldNames(current) != 0) return -1;
    TakeToken(current);
    if (current.kind != referencesT) return FailStatement(msg::referencesMissing);
    TakeToken(current);
    if (current.kind != idT) return FailStatement(msg::referencedTableMissing);
    if (!TableExists(current.text.c_str())) {
      return FailStatement(msg::ReferencedTableUnknown(current.text));
    }
    // Without referenced fields the token after the table is only looked at:
    // it must be the ')' that closes the column list, taken below.
    LookAtToken(current);
    if (current.kind == leftpT) {
      TakeToken(current);
      if (ReadFieldNames(current) != 0) return -1;
    }
  } else {
    if (current.kind == primaryT) {
      TakeToken(current);
      if (current.kind != keyT) return FailStatement(msg::primaryKeyMissing);
    } else if (current.kind == notT) {
      TakeToken(current);
      if (current.kind != nullT) return FailStatement(msg::notNullMissing);
    }
    TakeToken(current);
    if (current.kind != leftpT) {
      return FailStatement(msg::constraintFieldListMissing);
    }
    if (ReadFieldNames(current) != 0) return -1;
  }

  // Only one table constraint can stand, as the last element of the list: a
  // comma here would begin a second one, and is refused as an unclosed list.
  if (current.kind == rightpT || current.kind == commaT) {
    TakeToken(current);
    if (current.kind != rightpT) return FailStatement(msg::rightParenthesisMissing);
    return 0;
  }
  return FailStatement(msg::fieldListCommaMissing);
}
