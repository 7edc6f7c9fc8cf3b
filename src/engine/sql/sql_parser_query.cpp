// Queries: PARAMETERS, TRANSFORM, SELECT with UNION and ORDER BY, FROM
// with joins and derived tables.
#include <charconv>
#include <utility>

#include "engine/sql/sql_parser.h"

namespace engine::sql {
namespace {

struct ContextScope {
  ContextScope(std::string_view& context, std::string_view inner)
      : context_(context), outer_(context) {
    context_ = inner;
  }
  ~ContextScope() { context_ = outer_; }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  std::string_view& context_;
  std::string_view outer_;
};

}  // namespace

bool SqlParser::ParseSelectStatement(ast::SelectStatement& statement) {
  if (IsKeyword(Keyword::kwTransform)) {
    ast::Transform transform;
    if (!ParseTransform(transform)) return false;
    statement.body = std::move(transform);
    return true;
  }
  if (!IsKeyword(Keyword::kwSelect) && !AtParenthesisedQuery()) return FailNear();
  ast::Query query;
  if (!ParseQuery(query)) return false;
  statement.body = std::move(query);
  return true;
}

// PARAMETERS name type, ... [;]
bool SqlParser::ParseParameters(std::vector<ast::Parameter>& parameters) {
  context_ = "PARAMETERS declaration";
  Advance();
  if (!ParseParameterList(parameters)) return false;
  Accept(SqlTokenKind::semicolonT);
  return true;
}

bool SqlParser::ParseParameterList(std::vector<ast::Parameter>& parameters) {
  do {
    ast::Parameter parameter;
    if (!ParseName(parameter.name)) return false;
    ast::TypeSpec type;
    if (!ParseType(type)) return false;
    parameter.type = type.valueType ? JetType::jetVariant : type.type;
    parameter.size = type.size;
    parameters.push_back(std::move(parameter));
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

// TRANSFORM aggregate [AS alias] SELECT ... PIVOT expression [IN (values)]
bool SqlParser::ParseTransform(ast::Transform& transform) {
  context_ = "TRANSFORM statement";
  Advance();
  transform.aggregate = ParseClauseExpression();
  if (!transform.aggregate || !EndExpression()) return false;
  if (AcceptKeyword(Keyword::kwAs) && !ParseName(transform.aggregateAlias)) return false;
  if (!IsKeyword(Keyword::kwSelect)) return FailNear();
  if (!ParseQuery(transform.select)) return false;
  context_ = "TRANSFORM statement";
  if (!ExpectKeyword(Keyword::kwPivot)) return false;
  // Above the comparisons, so that IN belongs to PIVOT.
  expressionStart_ = Position();
  transform.pivot = ParseOperand();
  if (!transform.pivot) return false;
  if (AcceptKeyword(Keyword::kwIn)) {
    if (!Expect(SqlTokenKind::leftpT)) return false;
    ++openQueries_;
    if (!ParseExpressionList(transform.pivotIn, "TRANSFORM statement")) return false;
    --openQueries_;
    if (!Expect(SqlTokenKind::rightpT)) return false;
  }
  return EndExpression();
}

bool SqlParser::ParseQuery(ast::Query& query) {
  if (!ParseQueryTerm(query, true)) return false;
  while (IsKeyword(Keyword::kwUnion)) {
    context_ = "union query";
    Advance();
    bool all = AcceptKeyword(Keyword::kwAll);
    if (!IsKeyword(Keyword::kwSelect) && !AtParenthesisedQuery()) return FailNear();
    query.unionAll.push_back(all);
    if (!ParseQueryTerm(query, false)) return false;
  }
  if (IsKeyword(Keyword::kwOrder)) {
    if (!query.orderBy.empty()) {
      return Fail(
          Status::Syntax("The query has two ORDER BY clauses; write one, after its last "
                         "SELECT."));
    }
    if (!ParseOrderBy(query.orderBy)) return false;
  }
  if (IsKeyword(Keyword::kwWith) && IsWord("OWNERACCESS", 1) && IsWord("OPTION", 2)) {
    Advance();  // Jet's permission option: nothing to do in a file of ours
    Advance();
    Advance();
  }
  return true;
}

bool SqlParser::AtParenthesisedQuery() const {
  int i = 0;
  while (Kind(i) == SqlTokenKind::leftpT) ++i;
  return i > 0 && IsKeyword(Keyword::kwSelect, i);
}

// One SELECT, or a query in parentheses whose SELECTs join this query's:
// (SELECT ...) UNION (SELECT ...). A parenthesised UNION or ORDER BY is taken
// only where joining it changes nothing: as the first part, with the ORDER BY
// only when nothing follows.
bool SqlParser::ParseQueryTerm(ast::Query& query, bool first) {
  if (Kind() != SqlTokenKind::leftpT) {
    query.selects.emplace_back();
    return ParseSelect(query.selects.back());
  }
  Advance();
  DepthGuard guard(*this);
  if (TooDeep()) return false;
  ast::Query inner;
  ++openQueries_;
  if (!ParseQuery(inner)) return false;
  --openQueries_;
  context_ = "SELECT statement";
  if (!Expect(SqlTokenKind::rightpT)) return false;
  if (!first && inner.selects.size() > 1) {
    return Fail(
        Status::Syntax("A UNION in parentheses after UNION is not supported; write its "
                       "SELECTs without the parentheses."));
  }
  if (!inner.orderBy.empty()) {
    if (!first || IsKeyword(Keyword::kwUnion)) {
      return Fail(
          Status::Syntax("An ORDER BY in parentheses within a UNION query is not "
                         "supported; write the ORDER BY after the last SELECT."));
    }
    query.orderBy = std::move(inner.orderBy);
  }
  for (std::size_t i = 0; i < inner.selects.size(); ++i) {
    if (i > 0) query.unionAll.push_back(inner.unionAll[i - 1]);
    query.selects.push_back(std::move(inner.selects[i]));
  }
  return true;
}

bool SqlParser::ParseSelect(ast::Select& select) {
  context_ = "SELECT statement";
  select.position = Position();
  if (!ExpectKeyword(Keyword::kwSelect)) return false;
  if (AcceptKeyword(Keyword::kwDistinct)) {
    select.quantifier = ast::SetQuantifier::distinct;
  } else if (AcceptKeyword(Keyword::kwDistinctRow)) {
    select.quantifier = ast::SetQuantifier::distinctRow;
  } else {
    AcceptKeyword(Keyword::kwAll);
  }
  if (IsKeyword(Keyword::kwTop) &&
      (Kind(1) == SqlTokenKind::integerT || Kind(1) == SqlTokenKind::realT) && !ParseTop(select)) {
    return false;
  }
  do {
    select.items.emplace_back();
    if (!ParseSelectItem(select.items.back())) return false;
  } while (Accept(SqlTokenKind::commaT));
  if (AcceptKeyword(Keyword::kwInto)) {
    select.intoTable.emplace();
    if (!ParseName(*select.intoTable)) return false;
    if (AcceptKeyword(Keyword::kwIn)) {
      select.intoFile.emplace();
      if (!ParseStringLiteral(*select.intoFile) || !NoConnectString()) return false;
    }
  }
  if (IsKeyword(Keyword::kwFrom) && !ParseFrom(select.from)) return false;
  if (AcceptKeyword(Keyword::kwWhere)) {
    context_ = "WHERE clause";
    select.where = ParseClauseExpression();
    if (!select.where || !EndExpression()) return false;
  }
  if (IsKeyword(Keyword::kwGroup)) {
    context_ = "GROUP BY clause";
    Advance();
    if (!ExpectKeyword(Keyword::kwBy)) return false;
    if (!ParseExpressionList(select.groupBy, "GROUP BY clause")) return false;
  }
  if (AcceptKeyword(Keyword::kwHaving)) {
    context_ = "HAVING clause";
    select.having = ParseClauseExpression();
    if (!select.having || !EndExpression()) return false;
  }
  return true;
}

// On TOP, before its number.
bool SqlParser::ParseTop(ast::Select& select) {
  Advance();
  const SqlToken& number = Peek();
  std::string_view digits = Text(number);
  ast::Top top;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), top.count);
  if (error != std::errc() || end != digits.data() + digits.size()) return FailNear();
  Advance();
  top.percent = AcceptKeyword(Keyword::kwPercent);
  if (number.kind == SqlTokenKind::realT && !top.percent) {
    return Fail(Status::Syntax("Invalid TOP value '" + NearText(number) +
                               "': a number of records is a whole number (or write PERCENT)."));
  }
  select.top = top;
  return true;
}

bool SqlParser::ParseSelectItem(ast::SelectItem& item) {
  int position = Position();
  if (Kind() == SqlTokenKind::starT) {
    item.expr = std::make_unique<ast::Expr>();
    item.expr->kind = ast::ExprKind::star;
    item.expr->position = position;
    Advance();
    return true;
  }
  if (AtQualifiedStar()) {
    item.expr = std::make_unique<ast::Expr>();
    item.expr->kind = ast::ExprKind::star;
    item.expr->position = position;
    return ParseQualifiedStar(item.expr->name);
  }
  item.expr = ParseClauseExpression();
  if (!item.expr || !EndExpression()) return false;
  if (AcceptKeyword(Keyword::kwAs)) return ParseName(item.alias);
  return true;
}

bool SqlParser::ParseFrom(std::vector<ast::SourcePtr>& from) {
  context_ = "FROM clause";
  Advance();
  do {
    ast::SourcePtr source = ParseSource();
    if (!source) return false;
    from.push_back(std::move(source));
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

// A source and the joins that follow it, left to right:
// a INNER JOIN b ON ... LEFT JOIN c ON ... is ((a, b), c).
ast::SourcePtr SqlParser::ParseSource() {
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  ast::SourcePtr left = ParseSourcePrimary();
  if (!left) return nullptr;
  while (IsKeyword(Keyword::kwInner) || IsKeyword(Keyword::kwLeft) || IsKeyword(Keyword::kwRight)) {
    guard.Deepen();
    if (TooDeep()) return nullptr;
    ContextScope scope(context_, "JOIN operation");
    auto join = std::make_unique<ast::Source>();
    join->kind = ast::SourceKind::join;
    join->position = left->position;
    join->join = IsKeyword(Keyword::kwInner)  ? ast::JoinKind::inner
                 : IsKeyword(Keyword::kwLeft) ? ast::JoinKind::left
                                              : ast::JoinKind::right;
    Advance();
    if (join->join != ast::JoinKind::inner) AcceptKeyword(Keyword::kwOuter);
    if (!ExpectKeyword(Keyword::kwJoin)) return nullptr;
    join->right = ParseSourcePrimary();
    if (!join->right) return nullptr;
    if (!ExpectKeyword(Keyword::kwOn)) return nullptr;
    join->on = ParseClauseExpression();
    if (!join->on || !EndExpression()) return nullptr;
    join->left = std::move(left);
    left = std::move(join);
  }
  return left;
}

// Access writes a derived table in its saved queries as [SELECT ...]. AS q:
// the query as a bracketed name followed by a dot. The current token is such
// a name when it is followed by a dot and its text begins with SELECT (a
// table's name never stands before a dot in FROM). The query then reads as
// (SELECT ...): the name and its dot give way to '(', the query's own
// tokens at their places in the statement, and ')'. A query that holds
// what a bracketed name cannot (a ']'), or a -- that would end it early,
// fails as the syntax error it then is.
bool SqlParser::AtBracketedQuery() const {
  if (Kind() != SqlTokenKind::bracketNameT || Kind(1) != SqlTokenKind::dotT) return false;
  std::string_view name = Text(Peek());
  std::vector<SqlToken> inner = LexSql(name.substr(1, name.size() - 2));
  return inner.front().kind == SqlTokenKind::wordT && inner.front().keyword == Keyword::kwSelect;
}

bool SqlParser::OpenBracketedQuery() {
  const SqlToken bracket = Peek();
  std::string_view name = Text(bracket);
  std::string_view query = name.substr(1, name.size() - 2);
  std::vector<SqlToken> tokens = LexSql(query);
  if (static_cast<std::size_t>(tokens.back().offset) != query.size()) {
    return Fail(Status::Syntax("Syntax error in " + std::string(context_) + " near '" +
                               std::string(name) +
                               "': a query written as [SELECT ...]. cannot "
                               "hold a comment."));
  }
  tokens.pop_back();  // its end
  for (SqlToken& token : tokens) token.offset += bracket.offset + 1;
  SqlToken open = bracket;
  open.kind = SqlTokenKind::leftpT;
  open.length = 1;
  SqlToken close = bracket;
  close.kind = SqlTokenKind::rightpT;
  close.offset = bracket.offset + bracket.length - 1;
  close.length = 1;
  tokens.insert(tokens.begin(), open);
  tokens.push_back(close);
  auto at = tokens_.begin() + static_cast<std::ptrdiff_t>(pos_);
  at = tokens_.erase(at, at + 2);  // the name and its dot
  tokens_.insert(at, tokens.begin(), tokens.end());
  return true;
}

// A table [IN "file"] [[AS] alias], a (SELECT ...) [AS] alias (or Access's
// [SELECT ...]. [AS] alias), or a parenthesised source with its joins.
ast::SourcePtr SqlParser::ParseSourcePrimary() {
  auto source = std::make_unique<ast::Source>();
  source->position = Position();
  if (AtBracketedQuery() && !OpenBracketedQuery()) return nullptr;
  if (Kind() == SqlTokenKind::leftpT) {
    if (IsKeyword(Keyword::kwSelect, 1)) {
      expressionStart_ = Position();  // a missing ')' quotes the query from its '('
      Advance();
      source->kind = ast::SourceKind::derived;
      source->derived = ParseSubqueryBody();
      if (!source->derived || !ParseTableAlias(source->alias)) return nullptr;
      return source;
    }
    Advance();
    DepthGuard guard(*this);
    if (TooDeep()) return nullptr;
    ++openQueries_;
    ast::SourcePtr inner = ParseSource();
    --openQueries_;
    if (!inner || !Expect(SqlTokenKind::rightpT)) return nullptr;
    return inner;
  }
  if (!StartsName()) {
    FailNear();
    return nullptr;
  }
  source->kind = ast::SourceKind::table;
  if (!ParseName(source->table)) return nullptr;
  // [ODBC;DSN=x].[table] and [Excel 8.0;DATABASE=x].[Sheet1$]: external data.
  if (Kind() == SqlTokenKind::dotT && source->table.find(';') != std::string::npos) {
    RefuseExternalData(source->table);
    return nullptr;
  }
  if (IsKeyword(Keyword::kwIn) && Kind(1) == SqlTokenKind::stringT) {
    Advance();
    source->file.emplace();
    if (!ParseStringLiteral(*source->file) || !NoConnectString()) return nullptr;
  }
  if (!ParseTableAlias(source->alias)) return nullptr;
  return source;
}

bool SqlParser::ParseTableAlias(std::string& alias) {
  if (AcceptKeyword(Keyword::kwAs)) return ParseName(alias);
  if (StartsName()) return ParseName(alias);
  return true;
}

// expression [, expression ...], each a clause expression of its own.
bool SqlParser::ParseExpressionList(std::vector<ast::ExprPtr>& list, std::string_view context) {
  ContextScope scope(context_, context);
  do {
    ast::ExprPtr expr = ParseClauseExpression();
    if (!expr || !EndExpression()) return false;
    list.push_back(std::move(expr));
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

bool SqlParser::ParseOrderBy(std::vector<ast::OrderItem>& orderBy) {
  context_ = "ORDER BY clause";
  Advance();
  if (!ExpectKeyword(Keyword::kwBy)) return false;
  do {
    ast::OrderItem item;
    item.expr = ParseClauseExpression();
    if (!item.expr || !EndExpression()) return false;
    if (AcceptKeyword(Keyword::kwDesc)) {
      item.descending = true;
    } else {
      AcceptKeyword(Keyword::kwAsc);
    }
    orderBy.push_back(std::move(item));
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

}  // namespace engine::sql
