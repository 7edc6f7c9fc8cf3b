// Any statement under the full Jet SQL mode (-j). The handlers' grammar
// checks are not applied: the unchanged statement text goes to the engine,
// whose own Jet SQL parser judges it and whose description reports a
// refusal. The engine's summary of the text tells a query, which is listed
// as SELECT lists it, from a statement that is executed, and names the
// objects that the confirmation of a success names, in the handlers' words.
// A schema change is followed by reopening the database, as after the
// handlers' schema statements.
#include <string>

#include "engine/statement_summary.h"
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

namespace {

using engine::StatementKind;
using engine::StatementSummary;

bool ChangesSchema(StatementKind kind) {
  switch (kind) {
    case StatementKind::createTable:
    case StatementKind::createIndex:
    case StatementKind::createView:
    case StatementKind::createProcedure:
    case StatementKind::alterTable:
    case StatementKind::dropTable:
    case StatementKind::dropIndex:
    case StatementKind::dropView:
    case StatementKind::dropProcedure:
    case StatementKind::makeTable:
      return true;
    default:
      return false;
  }
}

// The text reported when the engine call fails by anything other than the
// engine's own error.
std::string OtherFailure(const StatementSummary& summary) {
  switch (summary.kind) {
    case StatementKind::createTable:
      return msg::ErrorCreatingTable(summary.object);
    case StatementKind::createIndex:
      return msg::ErrorCreatingIndex(summary.object);
    case StatementKind::createView:
      return msg::ErrorCreatingView(summary.object);
    case StatementKind::createProcedure:
      return msg::ErrorCreatingProcedure(summary.object);
    case StatementKind::alterTable:
      return msg::ErrorAlteringTable(summary.object);
    case StatementKind::dropTable:
    case StatementKind::dropIndex:
      return msg::errorDroppingTableOrIndex;
    case StatementKind::dropView:
      return msg::ErrorDroppingView(summary.object);
    case StatementKind::dropProcedure:
      return msg::ErrorDroppingProcedure(summary.object);
    case StatementKind::insert:
      return msg::ErrorInsertingInto(summary.table);
    case StatementKind::update:
      return msg::ErrorUpdatingTable(summary.table);
    case StatementKind::remove:
      return msg::ErrorDeletingFrom(summary.table);
    case StatementKind::makeTable:
      return msg::ErrorCreatingTable(summary.table);
    default:
      return msg::errorExecutingStatement;
  }
}

}  // namespace

int ScriptInterpreter::RunJetStatement() {
  const StatementSummary summary = database.DescribeStatement(statementText);
  if (summary.kind == StatementKind::query) return SelectRows();
  const std::int64_t affected = ExecuteStatementText(OtherFailure(summary));
  if (affected < 0) return -1;
  if (ChangesSchema(summary.kind)) ReopenDatabase();
  switch (summary.kind) {
    case StatementKind::createTable:
      Confirm(msg::TableCreated(summary.object));
      break;
    case StatementKind::createIndex:
      Confirm(msg::IndexCreated(summary.object));
      break;
    case StatementKind::createView:
      Confirm(msg::ViewCreated(summary.object));
      break;
    case StatementKind::createProcedure:
      Confirm(msg::ProcedureCreated(summary.object));
      break;
    case StatementKind::alterTable:
      Confirm(msg::TableAltered(summary.object));
      break;
    case StatementKind::dropTable:
      Confirm(msg::TableDropped(summary.object));
      break;
    case StatementKind::dropIndex:
      Confirm(msg::IndexDropped(summary.object, summary.table));
      break;
    case StatementKind::dropView:
      Confirm(msg::ViewDropped(summary.object));
      break;
    case StatementKind::dropProcedure:
      Confirm(msg::ProcedureDropped(summary.object));
      break;
    case StatementKind::insert:
      Confirm(msg::RecordsInserted(affected, summary.table));
      break;
    case StatementKind::update:
      Confirm(msg::RecordsUpdated(affected, summary.table));
      break;
    case StatementKind::remove:
      Confirm(msg::RecordsDeleted(affected, summary.table));
      break;
    case StatementKind::makeTable:
      Confirm(msg::TableCreated(summary.table));
      Confirm(msg::RecordsInserted(affected, summary.table));
      break;
    default:
      break;
  }
  return 0;
}
