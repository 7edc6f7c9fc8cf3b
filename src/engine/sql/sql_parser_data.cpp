// Data statements: INSERT INTO, UPDATE, DELETE.
#include <utility>

#include "engine/sql/sql_parser.h"

namespace engine::sql {

// INSERT INTO table [IN "file"] [(fields)] VALUES (expressions) | query
bool SqlParser::ParseInsert(ast::Insert& insert) {
  context_ = "INSERT INTO statement";
  Advance();
  if (!ExpectKeyword(Keyword::kwInto) || !ParseName(insert.table)) return false;
  if (IsKeyword(Keyword::kwIn) && Kind(1) == SqlTokenKind::stringT) {
    Advance();
    insert.file.emplace();
    if (!ParseStringLiteral(*insert.file) || !NoConnectString()) return false;
  }
  if (Kind() == SqlTokenKind::leftpT && !AtParenthesisedQuery() && !ParseNameList(insert.columns)) {
    return false;
  }
  if (IsKeyword(Keyword::kwSelect) || AtParenthesisedQuery()) {
    insert.select = std::make_unique<ast::Query>();
    return ParseQuery(*insert.select);
  }
  if (!ExpectKeyword(Keyword::kwValues) || !Expect(SqlTokenKind::leftpT)) return false;
  ++openQueries_;
  do {
    ast::ExprPtr value = ParseClauseExpression();
    if (!value || !EndExpression()) return false;
    insert.values.push_back(std::move(value));
  } while (Accept(SqlTokenKind::commaT));
  --openQueries_;
  return Expect(SqlTokenKind::rightpT);
}

// UPDATE [DISTINCTROW] source-with-joins SET field = expression, ... [WHERE expression]
bool SqlParser::ParseUpdate(ast::Update& update) {
  context_ = "UPDATE statement";
  Advance();
  // Access writes DISTINCTROW into the action queries it saves; each record
  // of the target is changed once whatever the joins, so it changes nothing.
  AcceptKeyword(Keyword::kwDistinctRow);
  update.target = ParseSource();
  if (!update.target || !ExpectKeyword(Keyword::kwSet)) return false;
  do {
    ast::Assignment assignment;
    assignment.target = std::make_unique<ast::Expr>();
    assignment.target->kind = ast::ExprKind::name;
    assignment.target->position = Position();
    if (!ParseQualifiedName(assignment.target->name) || !Expect(SqlTokenKind::equalT)) {
      return false;
    }
    assignment.value = ParseClauseExpression();
    if (!assignment.value || !EndExpression()) return false;
    update.assignments.push_back(std::move(assignment));
  } while (Accept(SqlTokenKind::commaT));
  if (AcceptKeyword(Keyword::kwWhere)) {
    context_ = "WHERE clause";
    update.where = ParseClauseExpression();
    if (!update.where || !EndExpression()) return false;
  }
  return true;
}

// DELETE [DISTINCTROW] [table.*, ...] [*] FROM sources [WHERE expression]
bool SqlParser::ParseDelete(ast::Delete& del) {
  context_ = "DELETE statement";
  Advance();
  AcceptKeyword(Keyword::kwDistinctRow);  // as in UPDATE
  if (Accept(SqlTokenKind::starT)) {
    del.star = true;
  } else if (AtQualifiedStar()) {
    do {
      std::vector<std::string> qualifier;
      if (!AtQualifiedStar()) return FailNear();
      if (!ParseQualifiedStar(qualifier)) return false;
      del.tables.push_back(std::move(qualifier.back()));
    } while (Accept(SqlTokenKind::commaT));
  }
  if (!IsKeyword(Keyword::kwFrom)) return FailNear();
  if (!ParseFrom(del.from)) return false;
  if (AcceptKeyword(Keyword::kwWhere)) {
    context_ = "WHERE clause";
    del.where = ParseClauseExpression();
    if (!del.where || !EndExpression()) return false;
  }
  return true;
}

}  // namespace engine::sql
