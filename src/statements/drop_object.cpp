// DROP TABLE, DROP INDEX and DROP VIEW. A table or an index is dropped by
// handing the unchanged statement text to the engine; a view by deleting its
// stored query. Dropping what does not exist is a warning, not an error: the
// statement succeeds and the database is left alone. After every drop the
// database is reopened.
//
// The cursor stands on the DROP keyword.
#include "db/dao_database.h"
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

int ScriptInterpreter::DropObject() {
  Token current;
  TakeToken(current);  // DROP
  TakeToken(current);

  std::string report;
  switch (current.kind) {
    case tableT: {
      TakeToken(current);
      if (current.kind != idT) return FailStatement(msg::invalidTableName);
      if (!TableExists(current.text.c_str())) {
        Report(msg::DroppedTableMissing(current.text), msgLineWarning);
        return 0;
      }
      report = msg::TableDropped(current.text);
      break;
    }
    case indexT: {
      TakeToken(current);
      if (current.kind != idT) return FailStatement(msg::invalidIndexName);
      // An index name may belong to a plain index of any table or to a relation.
      if (!IndexExists(current.text.c_str()) && !RelationExists(current.text.c_str())) {
        Report(msg::DroppedIndexMissing(current.text), msgLineWarning);
        return 0;
      }
      const std::string indexName = current.text;
      TakeToken(current);
      if (current.kind != onT) return FailStatement(msg::dropIndexOnMissing);
      TakeToken(current);
      if (current.kind != idT) return FailStatement(msg::invalidTableName);
      if (!TableExists(current.text.c_str())) {
        Report(msg::TableDoesNotExist(current.text), msgLineWarning);
        return 0;
      }
      report = msg::IndexDropped(indexName, current.text);
      break;
    }
    case viewT: {
      TakeToken(current);
      if (current.kind != idT) return FailStatement(msg::invalidViewName);
      const std::string viewName = current.text;
      if (!QueryExists(viewName.c_str())) {
        Report(msg::DroppedViewMissing(viewName), msgLineWarning);
        return 0;
      }
      // Nothing after the view name is read.
      if (!RunGuarded([&] { database.DeleteQueryDef(viewName); },
                      msg::ErrorDroppingView(viewName))) {
        return -1;
      }
      Confirm(msg::ViewDropped(viewName));
      ReopenDatabase();
      return 0;
    }
    default:
      return FailStatement(msg::dropWhatMissing);
  }

  TakeToken(current);
  if (!EndsStatement(current)) return FailStatement(msg::semicolonMissingDeleteFrom);
  if (ExecuteStatementText(msg::errorDroppingTableOrIndex) < 0) return -1;
  ReopenDatabase();
  Confirm(report);
  return 0;
}
