// Stored queries as statements (CREATE VIEW, CREATE PROCEDURE, EXECUTE) and
// the statements of Jet that Kelvra does not run, each refused with a
// description that says why.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/sql/ast_printer.h"
#include "engine/sql/sql_parser.h"

namespace engine::sql {

// VIEW name [(field, ...)] AS query: the query is stored as it is written;
// with a list of field names, it is stored with those names as the aliases of
// its fields, in their order.
bool SqlParser::ParseCreateView(ast::CreateQuery& query) {
  context_ = "CREATE VIEW statement";
  Advance();
  if (!ParseName(query.name)) return false;
  std::vector<std::string> fields;
  if (Kind() == SqlTokenKind::leftpT && !ParseNameList(fields)) return false;
  if (!ExpectKeyword(Keyword::kwAs)) return false;
  const int start = Position();
  ast::SelectStatement select;
  if (!ParseSelectStatement(select)) return false;
  if (fields.empty()) {
    query.body = std::string(TextFrom(start));
  } else {
    if (!NameViewFields(query.name, fields, select)) return false;
    query.body = ast::PrintStatement(ast::Statement(std::move(select)));
  }
  query.text = query.body;
  return true;
}

// The names of a view's field list become the aliases of its query's fields
// (of the first SELECT of a UNION, which names the fields of the whole).
bool SqlParser::NameViewFields(const std::string& view, const std::vector<std::string>& fields,
                               ast::SelectStatement& select) {
  auto* query = std::get_if<ast::Query>(&select.body);
  if (query == nullptr) {
    return Fail(Status::Syntax("The view '" + view +
                               "' names its fields in a list, which a crosstab query cannot "
                               "have: its fields come from the values of its PIVOT."));
  }
  std::vector<ast::SelectItem>& items = query->selects.front().items;
  for (const ast::SelectItem& item : items) {
    if (item.expr != nullptr && item.expr->kind == ast::ExprKind::star) {
      return Fail(Status::Syntax("The view '" + view +
                                 "' names its fields in a list, so its query must list each "
                                 "field instead of *."));
    }
  }
  if (items.size() != fields.size()) {
    return Fail(Status::Syntax("The view '" + view + "' names " + std::to_string(fields.size()) +
                               " field(s) in its list, and its query has " +
                               std::to_string(items.size()) + "."));
  }
  for (std::size_t i = 0; i < items.size(); ++i) items[i].alias = fields[i];
  return true;
}

// PROC[EDURE] name [(parameter type, ...)] AS statement: stored as
// "PARAMETERS parameter type, ...; statement", as Jet 4 keeps a procedure.
bool SqlParser::ParseCreateProcedure(ast::CreateQuery& query) {
  context_ = "CREATE PROCEDURE statement";
  Advance();
  query.procedure = true;
  if (!ParseName(query.name)) return false;
  std::string declaration;
  if (Accept(SqlTokenKind::leftpT)) {
    const int start = Position();
    if (!ParseParameterList(query.parameters)) return false;
    declaration = std::string(TextFrom(start));
    if (!Expect(SqlTokenKind::rightpT)) return false;
  }
  if (!ExpectKeyword(Keyword::kwAs)) return false;
  const int start = Position();
  if (!declaration.empty() && IsKeyword(Keyword::kwParameters)) {
    return Fail(Status::Syntax("The procedure '" + query.name +
                               "' declares its parameters twice: in parentheses after its name "
                               "and in a PARAMETERS declaration."));
  }
  std::optional<ast::Statement> body = ParseStatementBody();
  if (!body) return false;
  if (std::holds_alternative<ast::CreateQuery>(*body) ||
      std::holds_alternative<ast::Execute>(*body)) {
    return Fail(Status::Syntax("The procedure '" + query.name +
                               "' would create or run another stored query; a procedure holds "
                               "one statement that works on tables."));
  }
  query.body = std::string(TextFrom(start));
  query.text = declaration.empty() ? query.body : "PARAMETERS " + declaration + "; " + query.body;
  return true;
}

// EXEC[UTE] procedure [value, ...]
bool SqlParser::ParseExecute(ast::Execute& execute) {
  context_ = "EXECUTE statement";
  Advance();
  if (!ParseName(execute.procedure)) return false;
  if (AtEnd() || Kind() == SqlTokenKind::semicolonT) return true;
  return ParseExpressionList(execute.values, "EXECUTE statement");
}

namespace {

std::string Security(std::string_view statement) {
  return std::string(statement) +
         " is a statement of Jet's workgroup security (users, groups, passwords and "
         "permissions), which Kelvra's database files do not have; it is not run.";
}

}  // namespace

bool SqlParser::RefuseUnservedStatement() {
  std::string statement;
  if (IsWord("GRANT") || IsWord("REVOKE")) {
    statement = std::string(Text(Peek()));
  } else {
    // ADD USER, CREATE and DROP USER or GROUP, ALTER USER and ALTER DATABASE.
    const bool principal = IsWord("USER", 1) || IsKeyword(Keyword::kwGroup, 1);
    const bool onPrincipal =
        (IsWord("ADD") || IsKeyword(Keyword::kwCreate) || IsKeyword(Keyword::kwDrop)) && principal;
    const bool alter = IsWord("ALTER") && (IsWord("USER", 1) || IsWord("DATABASE", 1));
    if (onPrincipal || alter) {
      statement = std::string(Text(Peek())) + " " + std::string(Text(Peek(1)));
    }
  }
  if (!statement.empty()) return !Fail(Status::Semantic(Security(statement)));
  const bool begin = IsWord("BEGIN") && (IsWord("TRANSACTION", 1) || IsWord("TRANS", 1));
  if (begin || IsWord("COMMIT") || IsWord("ROLLBACK")) {
    return !Fail(Status::Semantic(
        std::string(Text(Peek())) +
        " is not run: transactions are not statements here, and each statement is committed "
        "on its own as it succeeds."));
  }
  return false;
}

bool SqlParser::NoConnectString() {
  const SqlTokenKind kind = Kind();
  if (kind != SqlTokenKind::stringT && kind != SqlTokenKind::bracketNameT) return true;
  return RefuseExternalData(Text(Peek()));
}

bool SqlParser::RefuseExternalData(std::string_view connect) {
  return Fail(Status::Semantic(
      "The external data " + std::string(connect) +
      " is reached through ODBC or an installable driver of Jet (pass-through SQL, linked "
      "dBASE, Excel or text files), which Kelvra does not have; only database files can be "
      "named with IN."));
}

}  // namespace engine::sql
