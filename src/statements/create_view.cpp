// CREATE VIEW: checks the view name and AS with tokens, cuts the query text
// that follows AS out of the statement text, and stores it as a stored query
// through CDaoQueryDef (the engine checks the query then). The database is
// reopened afterwards.
//
// The dispatcher has taken CREATE and VIEW; the cursor stands on the name.
#include <cctype>
#include <string_view>

#include "app/find_no_case.h"
#include "db/dao_query_def.h"
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The first position at or after `from` where `pattern` stands in `text`
// without regard to letter case, or npos.
std::size_t FindNoCaseFrom(std::string_view text, std::string_view pattern, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  const std::size_t found = FindNoCase(text.substr(from), pattern);
  return found == std::string_view::npos ? found : from + found;
}

// The query text of CREATE VIEW name AS query: everything after the AS that
// follows the view name, less one blank right after AS. The tokens have shown
// that only blanks stand before CREATE, between CREATE, VIEW, the name and AS,
// so the search starts behind the name and its first match is that AS. A
// parenthesis right after AS stays part of the query.
std::string_view ViewQueryText(std::string_view text, std::string_view viewName) {
  std::size_t position = FindNoCaseFrom(text, "VIEW", 0);
  if (position == std::string_view::npos) return {};
  position += 4;
  while (position < text.size() && IsBlank(text[position])) ++position;
  position += viewName.size();
  position = FindNoCaseFrom(text, "AS", position);
  if (position == std::string_view::npos) return {};
  position += 2;
  if (position < text.size() && text[position] == ' ') ++position;
  return text.substr(position);
}

}  // namespace

int ScriptInterpreter::CreateView() {
  Token current;
  TakeToken(current);
  if (current.kind != idT) return FailStatement(msg::InvalidViewNameDash(current.text));
  const std::string viewName = current.text;
  if (QueryExists(viewName.c_str())) return FailStatement(msg::ViewAlreadyExists(viewName));
  TakeToken(current);
  if (current.kind != asT) return FailStatement(msg::ViewAsMissing(viewName));

  const std::string query(ViewQueryText(statementText, viewName));
  const bool stored = RunGuarded(
      [&] {
        CDaoQueryDef queryDef(&database);
        queryDef.Create(viewName, query);
        queryDef.Append();
      },
      msg::ErrorCreatingView(viewName));
  if (!stored) return -1;
  ReopenDatabase();
  Confirm(msg::ViewCreated(viewName));
  return 0;
}
