/*
 * Turns statement text into a syntax tree, or into a Status that says where parsing stopped, by
 * recursive descent over the token vector LexSql makes. ParseStatement and ParseWholeExpression
 * check the length, lex, then let the parse methods move pos_ forward through tokens_, looking
 * ahead with Peek and consuming with Advance. A parse method that fails records its error through
 * Fail, which keeps the first one, and hands back false, null or an empty optional for its callers
 * to pass up. The entry points read that error before they look at the result. Messages quote the
 * text by token offsets, with context_ and expressionStart_ telling them what was being parsed.
 */
#include "engine/sql/sql_parser.h"

#include <climits>
#include <utility>

#include "engine/sql/literal_value.h"
#include "engine/values/utf8_text.h"

namespace engine::sql {
namespace {

// Limit given to CutUtf8 for the token text quoted in messages, so that a long string literal does
// not fill the message.
constexpr std::size_t kMaxNearText = 60;

// A keyword that begins a clause or a join, where an expression ends.
bool EndsExpression(Keyword keyword) {
  switch (keyword) {
    case Keyword::kwFrom:
    case Keyword::kwWhere:
    case Keyword::kwGroup:
    case Keyword::kwHaving:
    case Keyword::kwOrder:
    case Keyword::kwUnion:
    case Keyword::kwInto:
    case Keyword::kwAs:
    case Keyword::kwOn:
    case Keyword::kwSet:
    case Keyword::kwValues:
    case Keyword::kwPivot:
    case Keyword::kwInner:
    case Keyword::kwLeft:
    case Keyword::kwRight:
    case Keyword::kwJoin:
    case Keyword::kwSelect:
      return true;
    default:
      return false;
  }
}

// Strips spaces and tabs only; line breaks at either end stay. The result is a view into the same
// text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The characters between a name's delimiters.
std::string Unbracket(std::string_view span) {
  // Needs a closed name of at least two bytes, or the length would wrap around; the lexer gives
  // unclosed names the kind openNameT, so they do not come here. [Order ID] is 10 bytes and gives
  // the 8 from index 1.
  return std::string(span.substr(1, span.size() - 2));
}

}  // namespace

// Nothing is lexed here: that waits for an entry point, which first checks the length. Neither
// entry point resets pos_ or error_, so one parser object serves one parse.
SqlParser::SqlParser(std::string_view text) : text_(text) {}

Result<ast::Statement> SqlParser::ParseStatement() {
  // Token offsets and lengths are ints, so this must come before LexSql; below the limit, offset +
  // length cannot overflow.
  if (text_.size() > static_cast<std::size_t>(INT_MAX / 2)) {
    return Status::Syntax("The statement is too long.");
  }
  tokens_ = LexSql(text_);
  std::optional<ast::Statement> statement = ParseAnyStatement();
  // The error comes first: a recorded error wins even if a statement was built. The Internal
  // status below covers a parse method that gives up without calling Fail.
  if (Failed()) return *std::move(error_);
  if (!statement) return Status::Internal("The parser stopped without a statement or an error.");
  return *std::move(statement);
}

Result<ast::ExprPtr> SqlParser::ParseWholeExpression() {
  if (text_.size() > static_cast<std::size_t>(INT_MAX / 2)) {
    return Status::Syntax("The expression is too long.");
  }
  tokens_ = LexSql(text_);
  context_ = "expression";
  ast::ExprPtr expr = ParseClauseExpression();
  // An expression must use up the whole text. When none was parsed, the error is already recorded
  // and the current token is not judged again.
  if (expr != nullptr && !AtEnd()) FailAfterExpression();
  if (Failed()) return *std::move(error_);
  if (expr == nullptr) return Status::Internal("The parser stopped without an expression.");
  return expr;
}

// ---- tokens ----------------------------------------------------------------

const SqlToken& SqlParser::Peek(int ahead) const {
  std::size_t i = pos_ + static_cast<std::size_t>(ahead);
  // Looking past the end gives the last token, which LexSql makes endT, so callers may look ahead
  // any distance without a bounds check.
  return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

bool SqlParser::IsKeyword(Keyword keyword, int ahead) const {
  const SqlToken& token = Peek(ahead);
  return token.kind == SqlTokenKind::wordT && token.keyword == keyword;
}

bool SqlParser::IsWord(std::string_view upper, int ahead) const {
  const SqlToken& token = Peek(ahead);
  // Matches only words the lexer knows as no keyword, such as ALTER; for a word like SELECT this
  // is false, and IsKeyword must be used.
  if (token.kind != SqlTokenKind::wordT || token.keyword != Keyword::kwNone) return false;
  return WordIs(Text(token), upper);
}

bool SqlParser::AcceptKeyword(Keyword keyword) {
  if (!IsKeyword(keyword)) return false;
  Advance();
  return true;
}

bool SqlParser::Accept(SqlTokenKind kind) {
  if (Kind() != kind) return false;
  Advance();
  return true;
}

void SqlParser::Advance() {
  // Stays on the last token, so endT is never passed and pos_ is always a valid index.
  if (pos_ + 1 < tokens_.size()) ++pos_;
}

std::string_view SqlParser::TextFrom(int start) const {
  // The source text from byte `start` to the end of the last consumed token, with its own spacing
  // and spelling. In "a + b FROM t" with start 0 and FROM current, the last token is b at offset
  // 4, so the result is "a + b". Empty when nothing was consumed since start.
  if (pos_ == 0) return {};
  const SqlToken& last = tokens_[pos_ - 1];
  const int end = last.offset + last.length;
  if (end <= start) return {};
  return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string_view SqlParser::Text(const SqlToken& token) const {
  return text_.substr(static_cast<std::size_t>(token.offset),
                      static_cast<std::size_t>(token.length));
}

// ---- errors ----------------------------------------------------------------

bool SqlParser::Fail(Status status) {
  // Later errors are dropped, since they tend to follow from the first. The result is always
  // false, so that callers can write `return Fail(...)`.
  if (!error_) error_ = std::move(status);
  return false;
}

std::string SqlParser::NearText(const SqlToken& token) const {
  std::string_view text = Text(token);
  std::string near(CutUtf8(text, kMaxNearText));
  if (near.size() < text.size()) near += "...";
  return near;
}

bool SqlParser::FailNear() {
  const SqlToken& token = Peek();
  switch (token.kind) {
    case SqlTokenKind::endT:
      return Fail(Status::Syntax("Syntax error in " + std::string(context_) +
                                 ": the statement ends too early."));
    case SqlTokenKind::openStringT:
    case SqlTokenKind::openDateT:
    case SqlTokenKind::openNameT:
    case SqlTokenKind::badCharT:
      // FailForToken has a case for each of these four kinds. Its default calls back to FailNear,
      // so a kind added to this group without a case there would make the two call each other
      // without end.
      return FailForToken();
    default:
      return Fail(Status::Syntax("Syntax error in " + std::string(context_) + " near '" +
                                 NearText(token) + "'."));
  }
}

// Consumes the keyword or records an error; on failure the position is unchanged, so the message
// names the unexpected token.
bool SqlParser::ExpectKeyword(Keyword keyword) { return AcceptKeyword(keyword) || FailNear(); }

bool SqlParser::Expect(SqlTokenKind kind) { return Accept(kind) || FailNear(); }

// `what` must be empty or end in a blank, as it is joined straight to the next words: "in string "
// gives "Syntax error in string in query expression".
bool SqlParser::FailInExpression(std::string_view what) {
  return Fail(Status::Syntax("Syntax error " + std::string(what) + "in query expression '" +
                             ExpressionExtent() + "'."));
}

bool SqlParser::FailForToken() {
  const SqlToken& token = Peek();
  switch (token.kind) {
    case SqlTokenKind::openStringT:
      return FailInExpression("in string ");
    case SqlTokenKind::openDateT:
      return FailInExpression("in date ");
    case SqlTokenKind::openNameT:
      return Fail(Status::Syntax("Invalid bracketing of name '" + NearText(token) + "'."));
    case SqlTokenKind::badCharT:
      return Fail(Status::Syntax("Invalid character '" + NearText(token) +
                                 "' in query expression '" + ExpressionExtent() + "'."));
    default:
      return FailNear();
  }
}

// Words are left out because whether one begins an operand depends on its keyword;
// FailAfterExpression decides that itself.
bool SqlParser::BeginsOperand(SqlTokenKind kind) {
  switch (kind) {
    case SqlTokenKind::integerT:
    case SqlTokenKind::realT:
    case SqlTokenKind::stringT:
    case SqlTokenKind::dateT:
    case SqlTokenKind::guidT:
    case SqlTokenKind::bracketNameT:
    case SqlTokenKind::graveNameT:
    case SqlTokenKind::leftpT:
      return true;
    default:
      return false;
  }
}

bool SqlParser::FailAfterExpression() {
  const SqlToken& token = Peek();
  // An operand right after a complete expression means that an operator is missing between them,
  // as in "1 2".
  if (BeginsOperand(token.kind)) return FailInExpression("(missing operator) ");
  switch (token.kind) {
    case SqlTokenKind::rightpT:
      // The current token is included so that the quoted text shows the extra parenthesis.
      return Fail(Status::Syntax("Extra ) in query expression '" + ExpressionExtent(true) + "'."));
    case SqlTokenKind::wordT:
      // NULL, TRUE, FALSE, NOT and EXISTS are tested by name because they begin an operand whether
      // or not they are reserved. Any other reserved word gets the plain "near" message.
      if (!IsReserved(token.keyword) || IsKeyword(Keyword::kwNull) || IsKeyword(Keyword::kwTrue) ||
          IsKeyword(Keyword::kwFalse) || IsKeyword(Keyword::kwNot) ||
          IsKeyword(Keyword::kwExists)) {
        return FailInExpression("(missing operator) ");
      }
      return FailNear();
    default:
      return FailNear();
  }
}

// From the start of the clause's expression through the current token and
// on to where the expression ends: a comma or an unmatched ')' at the
// expression's own level, a clause keyword, the end of the text.
std::string SqlParser::ExpressionExtent(bool includeCurrent) const {
  // Steps back over consumed tokens to the first at or after expressionStart_. If there are none,
  // the extent starts at the current token.
  std::size_t first = pos_;
  while (first > 0 && tokens_[first - 1].offset >= expressionStart_) --first;
  int start = first < pos_ ? tokens_[first].offset : Peek().offset;
  int end = start;
  // Counts parentheses opened within the extent. For "SELECT (a b) FROM t" stopped at b, with the
  // expression starting at 7, the ')' at 11 closes depth 1 and does not end the text; FROM does,
  // giving "(a b)".
  int depth = 0;
  for (std::size_t i = first; i < tokens_.size(); ++i) {
    const SqlToken& token = tokens_[i];
    if (token.kind == SqlTokenKind::endT) break;
    // Tokens before pos_ were already accepted as part of the expression, so a comma or keyword
    // among them does not end it.
    if (i > pos_ || (i == pos_ && !includeCurrent)) {
      if (depth == 0 && (token.kind == SqlTokenKind::commaT || token.kind == SqlTokenKind::rightpT))
        break;
      bool isCall = i + 1 < tokens_.size() && tokens_[i + 1].kind == SqlTokenKind::leftpT;
      // LEFT before '(' is the function, not a join, so Left(Name, 2) is quoted whole.
      if (token.kind == SqlTokenKind::wordT && EndsExpression(token.keyword) && !isCall) break;
    }
    if (token.kind == SqlTokenKind::leftpT) ++depth;
    if (token.kind == SqlTokenKind::rightpT && depth > 0) --depth;
    end = token.offset + token.length;
  }
  if (end < start) end = start;
  return std::string(TrimBlanks(
      text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))));
}

bool SqlParser::TooDeep() {
  // A depth equal to kMaxNesting still passes. True means the error is recorded and the caller
  // must stop descending, which keeps nested input from exhausting the stack.
  if (depth_ <= kMaxNesting) return false;
  Fail(TooComplex());
  return true;
}

bool SqlParser::IsClauseBoundary() const {
  const SqlToken& token = Peek();
  switch (token.kind) {
    case SqlTokenKind::endT:
    case SqlTokenKind::semicolonT:
    case SqlTokenKind::commaT:
      return true;
    case SqlTokenKind::rightpT:
      // Inside an open query the ')' closes that query; with none open it is left for
      // FailAfterExpression to report as extra.
      return openQueries_ > 0;
    case SqlTokenKind::wordT:
      switch (token.keyword) {
        case Keyword::kwFrom:
        case Keyword::kwWhere:
        case Keyword::kwGroup:
        case Keyword::kwHaving:
        case Keyword::kwOrder:
        case Keyword::kwUnion:
        case Keyword::kwPivot:
        case Keyword::kwInto:
        case Keyword::kwAs:
        case Keyword::kwInner:
        case Keyword::kwJoin:
        case Keyword::kwSet:
        case Keyword::kwWith:
        case Keyword::kwAsc:
        case Keyword::kwDesc:
        case Keyword::kwOn:
        case Keyword::kwSelect:
          return true;
        case Keyword::kwLeft:
        case Keyword::kwRight:
          // LEFT( and RIGHT( are function calls; without the parenthesis the words begin a join.
          return Kind(1) != SqlTokenKind::leftpT;
        default:
          return false;
      }
    default:
      return false;
  }
}

// Only checks the token after an expression and consumes nothing; the boundary token is left for
// the caller.
bool SqlParser::EndExpression() { return IsClauseBoundary() || FailAfterExpression(); }

// ---- names -----------------------------------------------------------------

bool SqlParser::StartsName(int ahead) const {
  const SqlToken& token = Peek(ahead);
  switch (token.kind) {
    case SqlTokenKind::wordT:
      return !IsReserved(token.keyword);
    case SqlTokenKind::bracketNameT:
    case SqlTokenKind::graveNameT:
      return true;
    default:
      return false;
  }
}

bool SqlParser::ParseName(std::string& name) {
  const SqlToken& token = Peek();
  if (!StartsName()) return FailNear();
  if (token.kind == SqlTokenKind::wordT) {
    name.assign(Text(token));
  } else {
    name = Unbracket(Text(token));
    // [ ] is refused, but blanks around a real name are kept: [ a ] gives " a ".
    if (TrimBlanks(name).empty()) {
      return Fail(
          Status::Syntax("Invalid name '" + NearText(token) + "': a name cannot be empty."));
    }
  }
  Advance();
  return true;
}

// Stops before the dot of a ".*", so t.* gives {t} and leaves both tokens for ParseQualifiedStar.
// Orders!OrderID gives {Orders, OrderID}. The first part goes through ParseName, so a reserved
// word is refused there.
bool SqlParser::ParseQualifiedName(std::vector<std::string>& parts) {
  parts.emplace_back();
  if (!ParseName(parts.back())) return false;
  while ((Kind() == SqlTokenKind::dotT && Kind(1) != SqlTokenKind::starT) ||
         Kind() == SqlTokenKind::bangT) {
    Advance();
    // After a dot the grammar leaves no doubt: any word is a name (t.Select).
    if (Kind() == SqlTokenKind::wordT) {
      parts.emplace_back(Text(Peek()));
      Advance();
      continue;
    }
    parts.emplace_back();
    if (!ParseName(parts.back())) return false;
  }
  return true;
}

// Looks ahead without consuming. For a.b.* the dot at 1 is followed by a name, so i goes to 3,
// where the dot is followed by the star: true. A '!' in the qualifier gives false.
bool SqlParser::AtQualifiedStar() const {
  if (!StartsName()) return false;
  int i = 1;
  while (Kind(i) == SqlTokenKind::dotT) {
    if (Kind(i + 1) == SqlTokenKind::starT) return true;
    SqlTokenKind next = Kind(i + 1);
    if (next != SqlTokenKind::wordT && next != SqlTokenKind::bracketNameT &&
        next != SqlTokenKind::graveNameT)
      return false;
    i += 2;
  }
  return false;
}

bool SqlParser::ParseQualifiedStar(std::vector<std::string>& qualifier) {
  if (!ParseQualifiedName(qualifier)) return false;
  // Unchecked, so call this only after AtQualifiedStar has said true; otherwise these two steps
  // would skip whatever tokens stand here.
  Advance();  // .
  Advance();  // *
  return true;
}

// At least one name is required: in "()" ParseName fails at the ')'.
bool SqlParser::ParseNameList(std::vector<std::string>& names) {
  if (!Expect(SqlTokenKind::leftpT)) return false;
  do {
    names.emplace_back();
    if (!ParseName(names.back())) return false;
  } while (Accept(SqlTokenKind::commaT));
  return Expect(SqlTokenKind::rightpT);
}

bool SqlParser::ParseStringLiteral(std::string& text) {
  if (Kind() != SqlTokenKind::stringT) return FailNear();
  text = StringText(Text(Peek()));
  Advance();
  return true;
}

// ---- statements ------------------------------------------------------------

std::optional<ast::Statement> SqlParser::ParseAnyStatement() {
  // Also true for text that holds only blanks or a -- comment, since its only token is endT.
  if (AtEnd()) {
    Fail(Status::Syntax("The statement is empty."));
    return std::nullopt;
  }
  std::optional<ast::Statement> statement = ParseStatementBody();
  if (!statement || !FinishStatement()) return std::nullopt;
  return statement;
}

namespace {

// PARAMETERS declared before a statement that takes them.
bool TakeParameters(ast::Statement& statement, std::vector<ast::Parameter>& parameters) {
  // The declarations are moved into the statement. On false they are untouched, and the caller
  // reports the error.
  if (auto* select = std::get_if<ast::SelectStatement>(&statement)) {
    select->parameters = std::move(parameters);
  } else if (auto* insert = std::get_if<ast::Insert>(&statement)) {
    insert->parameters = std::move(parameters);
  } else if (auto* update = std::get_if<ast::Update>(&statement)) {
    update->parameters = std::move(parameters);
  } else if (auto* del = std::get_if<ast::Delete>(&statement)) {
    del->parameters = std::move(parameters);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<ast::Statement> SqlParser::ParseStatementBody() {
  if (RefuseUnservedStatement()) return std::nullopt;
  std::vector<ast::Parameter> parameters;
  const bool declared = IsKeyword(Keyword::kwParameters);
  if (declared && !ParseParameters(parameters)) return std::nullopt;
  // Read after the PARAMETERS clause, so it is the token that begins the statement itself. The
  // reference stays good while parsing, as the token vector is not changed.
  const SqlToken& first = Peek();
  std::optional<ast::Statement> statement;
  // A token that is not a word counts as kwNone and reaches the default case, where a query in
  // parentheses is recognised.
  switch (first.kind == SqlTokenKind::wordT ? first.keyword : Keyword::kwNone) {
    case Keyword::kwCreate:
      statement = ParseCreate();
      break;
    case Keyword::kwDrop: {
      ast::Drop drop;
      if (ParseDrop(drop)) statement = std::move(drop);
      break;
    }
    case Keyword::kwInsert: {
      ast::Insert insert;
      if (ParseInsert(insert)) statement = std::move(insert);
      break;
    }
    case Keyword::kwUpdate: {
      ast::Update update;
      if (ParseUpdate(update)) statement = std::move(update);
      break;
    }
    case Keyword::kwDelete: {
      ast::Delete del;
      if (ParseDelete(del)) statement = std::move(del);
      break;
    }
    case Keyword::kwSelect:
    case Keyword::kwTransform: {
      ast::SelectStatement select;
      if (ParseSelectStatement(select)) statement = std::move(select);
      break;
    }
    default:
      if (AtParenthesisedQuery()) {
        ast::SelectStatement select;
        if (ParseSelectStatement(select)) statement = std::move(select);
        break;
      }
      // ALTER, EXECUTE and EXEC are not keywords to the lexer, so they are matched by their text
      // here.
      if (IsWord("ALTER")) {
        ast::AlterTable alter;
        if (ParseAlterTable(alter)) statement = std::move(alter);
        break;
      }
      if (IsWord("EXECUTE") || IsWord("EXEC")) {
        ast::Execute execute;
        if (ParseExecute(execute)) statement = std::move(execute);
        break;
      }
      if (declared) {
        FailNear();
        return std::nullopt;
      }
      Fail(Status::Syntax("Invalid SQL statement near '" + NearText(first) +
                          "'; expected ALTER, CREATE, DELETE, DROP, EXECUTE, INSERT, "
                          "PARAMETERS, SELECT, TRANSFORM or UPDATE."));
      return std::nullopt;
  }
  if (!statement) return std::nullopt;
  // Checked only once the statement has parsed, so a syntax error inside a CREATE or DROP is
  // reported ahead of the misplaced parameters.
  if (declared && !TakeParameters(*statement, parameters)) {
    Fail(Status::Syntax(
        "Parameters are declared before a statement that takes none; only a query or an "
        "INSERT, UPDATE or DELETE statement may declare parameters."));
    return std::nullopt;
  }
  return statement;
}

bool SqlParser::FinishStatement() {
  // One final semicolon is allowed. Anything after it is an error, be it a second semicolon or a
  // second statement, so one text holds one statement.
  if (Accept(SqlTokenKind::semicolonT)) {
    if (AtEnd()) return true;
    return Fail(Status::Syntax("Characters found after end of SQL statement near '" +
                               NearText(Peek()) + "'."));
  }
  return AtEnd() || FailNear();
}

}  // namespace engine::sql
