// SqlParser: the recursive-descent parser behind ParseStatement.
//
// One parser reads one statement text. Its members are split by the part of
// the grammar they read: sql_parser.cpp (tokens, names, errors, statement
// dispatch), sql_parser_expr.cpp (expressions), sql_parser_query.cpp
// (SELECT, UNION, FROM, TRANSFORM, PARAMETERS), sql_parser_schema.cpp
// (CREATE TABLE, CREATE INDEX, DROP), sql_parser_alter.cpp (ALTER TABLE),
// sql_parser_procedure.cpp (CREATE VIEW, CREATE PROCEDURE, EXECUTE, and the
// statements of Jet that are refused) and sql_parser_data.cpp (INSERT,
// UPDATE, DELETE).
//
// Errors: the first error found is kept and every reading function then
// answers false or nullptr, so that the failure travels up without
// exceptions. Nesting (parentheses, nested operators, joins, subqueries) is
// bounded by kMaxNesting (nesting_limit.h), so that no text can overflow the
// stack of the parser or of the stages that walk the tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/ast.h"
#include "engine/sql/nesting_limit.h"
#include "engine/sql/sql_lexer.h"
#include "engine/status.h"

namespace engine::sql {

class SqlParser {
 public:
  // text must outlive the parser.
  explicit SqlParser(std::string_view text);

  Result<ast::Statement> ParseStatement();
  Result<ast::ExprPtr> ParseWholeExpression();

 private:
  class DepthGuard;

  // ---- tokens (sql_parser.cpp)
  const SqlToken& Peek(int ahead = 0) const;
  SqlTokenKind Kind(int ahead = 0) const { return Peek(ahead).kind; }
  bool IsKeyword(Keyword keyword, int ahead = 0) const;
  bool IsWord(std::string_view upper, int ahead = 0) const;  // a word of no keyword kind
  bool AcceptKeyword(Keyword keyword);
  bool Accept(SqlTokenKind kind);
  void Advance();
  std::string_view Text(const SqlToken& token) const;
  int Position() const { return Peek().offset; }
  // The statement's text from `start` to the end of the last token taken.
  std::string_view TextFrom(int start) const;
  bool AtEnd() const { return Kind() == SqlTokenKind::endT; }

  // ---- errors (sql_parser.cpp)
  bool Failed() const { return error_.has_value(); }
  bool Fail(Status status);
  // "Syntax error in <context_> near 'x'." for the current token.
  bool FailNear();
  bool ExpectKeyword(Keyword keyword);           // or FailNear
  bool Expect(SqlTokenKind kind);                // or FailNear
  bool FailInExpression(std::string_view what);  // "Syntax error <what>in query expression '...'."
  // The current token cannot follow a complete expression: missing operator,
  // extra ')', or FailNear in the current context.
  bool FailAfterExpression();
  // A literal, a bracketed or grave-quoted name, or '(': a token that can only
  // begin an operand, so standing after an expression an operator is missing.
  static bool BeginsOperand(SqlTokenKind kind);
  bool FailForToken();  // the current token is unusable by itself (open string, bad character)
  // includeCurrent: the current token belongs to the quoted text even where
  // it would end an expression (an extra ')').
  std::string ExpressionExtent(bool includeCurrent = false) const;
  bool CloseParenthesis();  // ')' after an expression, or why it is missing
  bool FailMissingOperand();
  // True when the current token may follow a complete expression of a
  // clause (a clause keyword, ',', the end); EndExpression fails otherwise.
  bool IsClauseBoundary() const;
  bool EndExpression();
  std::string NearText(const SqlToken& token) const;
  // Fails with TooComplex() when a DepthGuard has taken the nesting past
  // kMaxNesting.
  bool TooDeep();

  // ---- names (sql_parser.cpp)
  // A name: a word that is not reserved, [bracketed] or `grave-quoted`.
  bool StartsName(int ahead = 0) const;
  bool ParseName(std::string& name);
  // name { . name | ! name }
  bool ParseQualifiedName(std::vector<std::string>& parts);
  bool ParseNameList(std::vector<std::string>& names);  // ( name, ... )
  bool AtQualifiedStar() const;                         // t.* or [t].*: a name, a dot and a star
  bool ParseQualifiedStar(std::vector<std::string>& qualifier);
  bool ParseStringLiteral(std::string& text);  // "text" or 'text'

  // ---- statements (sql_parser.cpp, sql_parser_schema.cpp, sql_parser_data.cpp)
  std::optional<ast::Statement> ParseAnyStatement();
  // One statement without what may follow it: the body of ParseAnyStatement
  // and of CREATE PROCEDURE.
  std::optional<ast::Statement> ParseStatementBody();
  bool FinishStatement();  // optional ';', then the end of the text
  std::optional<ast::Statement> ParseCreate();
  bool ParseCreateTable(ast::CreateTable& table);
  bool ParseColumn(ast::ColumnDef& column);
  bool ParseType(ast::TypeSpec& type);
  static bool IsTypeName(std::string_view word);  // a type name or synonym, any case
  bool ParseCounterSeed(ast::TypeSpec& type);     // (seed, increment)
  bool ParseDecimalParts(ast::TypeSpec& type);    // [(precision [, scale])]
  bool ParseSignedInteger(std::int64_t& value);
  bool ParseDefault(ast::ColumnDef& column);
  // At CONSTRAINT, PRIMARY, UNIQUE, REFERENCES or CHECK after a column's type.
  bool StartsColumnConstraint() const;
  // At CONSTRAINT, PRIMARY KEY, UNIQUE (, FOREIGN KEY or CHECK ( where a
  // column definition or a constraint may stand.
  bool StartsTableConstraint() const;
  bool ParseColumnConstraint(ast::Constraint& constraint);
  bool ParseTableConstraint(ast::Constraint& constraint);
  bool ParseReferences(ast::Constraint& constraint);  // after REFERENCES
  bool ParseReferentialActions(ast::Constraint& constraint);
  bool ParseCheck(ast::Constraint& constraint);  // at CHECK
  bool ParseCreateIndex(ast::CreateIndex& index);
  bool ParseDrop(ast::Drop& drop);
  bool ParseInsert(ast::Insert& insert);
  bool ParseUpdate(ast::Update& update);
  bool ParseDelete(ast::Delete& del);

  // ---- ALTER TABLE (sql_parser_alter.cpp)
  bool ParseAlterTable(ast::AlterTable& alter);
  bool ParseAlterAdd(ast::AlterTable& alter);
  bool ParseAlterDrop(ast::AlterTable& alter);
  // At a COLUMN that is the keyword rather than a field named Column: a
  // name follows it, and for a definition a type follows that.
  bool AtColumnKeyword(bool definition) const;

  // ---- stored queries and refusals (sql_parser_procedure.cpp)
  bool ParseCreateView(ast::CreateQuery& query);  // at VIEW
  bool NameViewFields(const std::string& view, const std::vector<std::string>& fields,
                      ast::SelectStatement& select);
  bool ParseCreateProcedure(ast::CreateQuery& query);  // at PROCEDURE or PROC
  bool ParseExecute(ast::Execute& execute);
  // A statement of Jet that Kelvra does not run (workgroup security,
  // transactions): fails saying so. True when the text begins with one.
  bool RefuseUnservedStatement();
  // After IN "file": a connect string that follows it (IN "" [ODBC;...],
  // IN "path" "dBASE IV;") names external data, which is refused; true when
  // none follows.
  bool NoConnectString();
  bool RefuseExternalData(std::string_view connect);

  // ---- queries (sql_parser_query.cpp)
  bool ParseSelectStatement(ast::SelectStatement& statement);
  bool ParseParameters(std::vector<ast::Parameter>& parameters);
  bool ParseParameterList(std::vector<ast::Parameter>& parameters);  // name type, ...
  bool ParseTransform(ast::Transform& transform);
  bool ParseQuery(ast::Query& query);  // SELECT ... [UNION ...] [ORDER BY ...]
  bool ParseQueryTerm(ast::Query& query, bool first);
  bool AtParenthesisedQuery() const;  // ( SELECT, or ( ( SELECT, ...
  bool ParseSelect(ast::Select& select);
  bool ParseTop(ast::Select& select);
  bool ParseSelectItem(ast::SelectItem& item);
  bool ParseFrom(std::vector<ast::SourcePtr>& from);
  ast::SourcePtr ParseSource();         // a source with its joins
  ast::SourcePtr ParseSourcePrimary();  // a table, (join) or (SELECT ...) AS x
  bool AtBracketedQuery() const;        // Access's [SELECT ...]. before its alias
  bool OpenBracketedQuery();            // ... which then reads as (SELECT ...)
  bool ParseTableAlias(std::string& alias);
  bool ParseExpressionList(std::vector<ast::ExprPtr>& list, std::string_view context);
  bool ParseOrderBy(std::vector<ast::OrderItem>& orderBy);

  // ---- expressions (sql_parser_expr.cpp)
  // A whole expression of a clause: error texts quote it from its start.
  ast::ExprPtr ParseClauseExpression();
  ast::ExprPtr ParseExpression();
  ast::ExprPtr ParseOperand();  // an expression above the comparisons (a PIVOT's)
  ast::ExprPtr ParseBinary(int minPrecedence);
  ast::ExprPtr ParseComparisonTail(ast::ExprPtr left);
  ast::ExprPtr ParseIn(ast::ExprPtr left, bool negated, int position);
  ast::ExprPtr ParseUnary();
  ast::ExprPtr ParsePower();
  ast::ExprPtr ParsePowerOperand();
  ast::ExprPtr ParsePrimary();
  ast::ExprPtr ParseParenthesised();
  ast::ExprPtr ParseNameOrCall();
  ast::ExprPtr ParseCall(std::string function, int position);
  ast::ExprPtr ParseLiteral();
  ast::ExprPtr ParseNumber();
  ast::ExprPtr ParseDate();
  ast::ExprPtr ParseGuid();
  ast::ExprPtr ParseSubquery(ast::ExprKind kind, int position);  // ( SELECT ... )
  std::unique_ptr<ast::Query> ParseSubqueryBody();               // after its '('

  std::string_view text_;
  std::vector<SqlToken> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int openQueries_ = 0;      // parentheses opened by query grammar: subqueries, (joins), VALUES (
  int expressionStart_ = 0;  // offset where the clause's expression began
  std::string_view context_ = "statement";  // "CREATE TABLE statement", "FROM clause", ...
  std::optional<Status> error_;
};

// Counts nesting levels for the lifetime of a reading function; Deepen adds
// one more (each link of a join chain, each operator that nests). Callers
// check TooDeep after taking levels.
class SqlParser::DepthGuard : public NestingGuard {
 public:
  explicit DepthGuard(SqlParser& parser, int levels = 1) : NestingGuard(parser.depth_, levels) {}
};

}  // namespace engine::sql
