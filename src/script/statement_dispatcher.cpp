// ScriptInterpreter::ExecuteStatement: routes a statement to its handler by
// its first tokens.
#include "app/messages.h"
#include "script/script_interpreter.h"

namespace {

int Refuse(const ScriptInterpreter& interpreter, const char* text) {
  if (interpreter.sink) interpreter.sink(interpreter.lineNumber, text, msgLineError);
  return -1;
}

// CREATE and the object keyword are consumed here; the handler starts on the
// token after them.
int RouteCreate(ScriptInterpreter& interpreter) {
  Lexer& lexer = interpreter.lexer;
  lexer.Next();
  Token second = lexer.Peek();
  lexer.Next();
  switch (second.kind) {
    case tableT:
      return interpreter.CreateTable();
    case indexT:
      return interpreter.CreateIndex();
    case viewT:
      return interpreter.CreateView();
    case uniqueT: {
      Token third = lexer.Peek();
      lexer.Next();
      if (third.kind != indexT)
        return Refuse(interpreter, messages::kMissingIndexAfterCreateUnique);
      return interpreter.CreateIndex();
    }
    default:
      // CREATE alone, CREATE DATABASE, a misspelt CREATE TABEL: all refused,
      // never passed over as a success.
      return Refuse(interpreter, messages::kInvalidCreateStatement);
  }
}

}  // namespace

int ScriptInterpreter::ExecuteStatement() {
  switch (lexer.stream().PeekKind()) {
    case createT:
      return RouteCreate(*this);
    case deleteT:
      return DeleteFrom();
    case dropT:
      return DropObject();
    case insertT:
      return InsertInto();
    case selectT:
      return SelectRows();
    case updateT:
      return UpdateTable();
    default:
      return Refuse(*this, messages::kUnknownStatement);
  }
}
