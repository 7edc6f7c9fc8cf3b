// Expressions, by precedence climbing over Jet's levels (operator_table.h),
// lowest first: IMP, EQV, XOR, OR, AND, NOT, comparisons (with LIKE,
// BETWEEN, IN, IS), &, + and -, Mod, backslash, * and /, unary - and +, ^.
// Binary operators are left-associative; the operators of one level that
// follow each other without parentheses make one chain node (ast.h).
#include <cstdint>
#include <utility>

#include "engine/sql/literal_value.h"
#include "engine/sql/operator_table.h"
#include "engine/sql/sql_parser.h"
#include "engine/values/conversion.h"

namespace engine::sql {
namespace {

// Reads expressions from the token cursor into Expr trees. ParseBinary loops over the binary
// operators and takes operands from ParseUnary, which descends through ParsePower to ParsePrimary;
// parentheses, NOT, call arguments and IN lists climb back into ParseBinary. A comparison found by
// the loop goes to ParseComparisonTail, which may enter a subquery through ParseSubquery. The
// functions share the cursor, the nesting count and the kept error, so a nullptr means that the
// failure is already recorded and the caller only passes it up. A clause enters at
// ParseClauseExpression, because error texts depend on the start it sets.
constexpr int kNone = 0;

// A binary operator met after an operand: its precedence and operator (the
// comparison ones are told apart by ParseComparisonTail).
struct BinaryOperator {
  // kNone marks a token that is no binary operator, which ends the loop in ParseBinary; a real
  // operator must therefore have a precedence other than 0.
  int precedence = kNone;
  ast::Op op = ast::Op::equal;
};

// The precedence comes from the operator table, so the levels are not repeated here.
BinaryOperator Binary(ast::Op op) { return {OperatorOf(op).precedence, op}; }

ast::ExprPtr MakeExpr(ast::ExprKind kind, int position) {
  auto expr = std::make_unique<ast::Expr>();
  expr->kind = kind;
  expr->position = position;
  return expr;
}

// The node takes the position of its left operand, read before left is moved away: a + b is placed
// at a, not at the plus sign.
ast::ExprPtr MakeBinary(ast::Op op, ast::ExprPtr left, ast::ExprPtr right) {
  auto expr = MakeExpr(ast::ExprKind::binary, left->position);
  expr->op = op;
  expr->args.push_back(std::move(left));
  expr->args.push_back(std::move(right));
  return expr;
}

// Only Long and Double count. Text, dates, True and Null are literals too, but a sign before them
// stays a unary node, as in -True.
bool IsNumberLiteral(const ast::Expr& expr) {
  if (expr.kind != ast::ExprKind::literal) return false;
  JetType type = expr.literal.type();
  return type == JetType::jetLong || type == JetType::jetDouble;
}

// A sign before a number literal becomes part of the literal, so that -5
// reaches the translators as the value -5.
ast::ExprPtr MakeSigned(bool minus, ast::ExprPtr operand, int position) {
  // Signs are applied from the inside out, so - -5 folds to -5 and then to 5. Parentheses leave no
  // node, so -(5) folds as well, while the operand of -2 ^ 2 is already a power node and gets a
  // unary node around it.
  if (IsNumberLiteral(*operand)) {
    operand->literal = SignedNumber(minus, operand->literal);
    operand->position = position;
    return operand;
  }
  auto expr = MakeExpr(ast::ExprKind::unary, position);
  expr->op = minus ? ast::Op::negate : ast::Op::identity;
  expr->args.push_back(std::move(operand));
  return expr;
}

}  // namespace

ast::ExprPtr SqlParser::ParseClauseExpression() {
  // Nested expressions go through ParseExpression and leave this offset alone, so an error deep
  // inside parentheses still quotes the clause's expression from its beginning.
  expressionStart_ = Position();
  return ParseExpression();
}

ast::ExprPtr SqlParser::ParseExpression() { return ParseBinary(kImpPrecedence); }

// Starting at the level of & leaves comparisons and logical operators unread: in a & b IN (1, 2)
// it returns a & b and stops on IN, which the caller can then read as its own syntax.
ast::ExprPtr SqlParser::ParseOperand() { return ParseBinary(kConcatPrecedence); }

// Reads an operand and then every operator of at least minPrecedence. In 1 + 2 * 3 - 4 the right
// side of + is read one level higher, so it takes 2 * 3 and stops at the minus; the loop then adds
// 4 to the same chain, giving the arguments 1, 2 * 3 and 4.
ast::ExprPtr SqlParser::ParseBinary(int minPrecedence) {
  // Levels taken by Deepen stay counted until this call returns, so the count covers the tree
  // growing to the left as well as the recursion.
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  ast::ExprPtr left = ParseUnary();  // NOT, with its operand, is a primary
  if (!left) return nullptr;
  // The precedence of the chain that `left` is, when this loop made it.
  int chainPrecedence = kNone;
  while (true) {
    BinaryOperator op;
    const SqlToken& token = Peek();
    switch (token.kind) {
      case SqlTokenKind::caretT:
        break;  // taken by ParsePower
      case SqlTokenKind::starT:
        op = Binary(ast::Op::multiply);
        break;
      case SqlTokenKind::slashT:
        op = Binary(ast::Op::divide);
        break;
      case SqlTokenKind::backslashT:
        op = Binary(ast::Op::integerDivide);
        break;
      case SqlTokenKind::plusT:
        op = Binary(ast::Op::add);
        break;
      case SqlTokenKind::minusT:
        op = Binary(ast::Op::subtract);
        break;
      case SqlTokenKind::ampT:
        op = Binary(ast::Op::concat);
        break;
      case SqlTokenKind::equalT:
      case SqlTokenKind::notEqualT:
      case SqlTokenKind::lessT:
      case SqlTokenKind::greaterT:
      case SqlTokenKind::lessEqualT:
      case SqlTokenKind::greaterEqualT:
        op.precedence = kComparePrecedence;
        break;
      case SqlTokenKind::wordT:
        switch (token.keyword) {
          case Keyword::kwMod:
            op = Binary(ast::Op::modulo);
            break;
          case Keyword::kwLike:
          case Keyword::kwBetween:
          case Keyword::kwIn:
          case Keyword::kwIs:
            op.precedence = kComparePrecedence;
            break;
          case Keyword::kwNot:
            // After an operand NOT is part of an operator only before LIKE, BETWEEN or IN.
            // Elsewhere the loop ends on it, and the caller decides whether it may stand there.
            if (IsKeyword(Keyword::kwLike, 1) || IsKeyword(Keyword::kwBetween, 1) ||
                IsKeyword(Keyword::kwIn, 1)) {
              op.precedence = kComparePrecedence;
            }
            break;
          case Keyword::kwAnd:
            op = Binary(ast::Op::logicalAnd);
            break;
          case Keyword::kwOr:
            op = Binary(ast::Op::logicalOr);
            break;
          case Keyword::kwXor:
            op = Binary(ast::Op::logicalXor);
            break;
          case Keyword::kwEqv:
            op = Binary(ast::Op::logicalEqv);
            break;
          case Keyword::kwImp:
            op = Binary(ast::Op::logicalImp);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
    // The token is not consumed here: an operator of a lower level belongs to a calling
    // ParseBinary, and any other token to whoever asked for the expression.
    if (op.precedence == kNone || op.precedence < minPrecedence) break;
    if (op.precedence == kComparePrecedence) {
      // Comparisons are read by this loop without recursion, yet each one wraps left once more: a
      // = b = c becomes (a = b) = c. The level has to be counted by hand.
      guard.Deepen();
      if (TooDeep()) return nullptr;
      left = ParseComparisonTail(std::move(left));
      // left is now a comparison node, not a chain. Without the reset, a & b IS NULL & c would
      // append c to the arguments of the IS NULL node, because the second & has the level of the
      // first.
      chainPrecedence = kNone;
      if (!left) return nullptr;
      continue;
    }
    Advance();
    // One level higher makes the right side stop at an operator of the same level, which gives
    // left association: in 8 - 3 - 2 it reads only 3, and the second minus returns to this loop.
    ast::ExprPtr right = ParseBinary(op.precedence + 1);
    if (!right) return nullptr;
    if (op.precedence == chainPrecedence) {
      // The next link of the chain this loop is reading: the chain grows
      // wider, not deeper.
      left->chainOps.push_back(op.op);
      // Keep both lists in step: args holds two entries more than chainOps, since op stands
      // between the first two arguments. a + b - c has op add, chainOps with subtract, and three
      // arguments.
      left->args.push_back(std::move(right));
      continue;
    }
    guard.Deepen();
    if (TooDeep()) return nullptr;
    // A new node is also made when left came from parentheses: in a - (b - c) - d the inner chain
    // stays an operand of its own, and only the chain begun here is extended.
    left = MakeBinary(op.op, std::move(left), std::move(right));
    chainPrecedence = op.precedence;
  }
  return left;
}

// The current token is a comparison operator, LIKE, BETWEEN, IN, IS, or NOT
// before LIKE, BETWEEN or IN.
ast::ExprPtr SqlParser::ParseComparisonTail(ast::ExprPtr left) {
  // Saved now because left is moved into the new node further down; every form of comparison is
  // placed at its left operand.
  int position = left->position;
  // ParseBinary enters on NOT only when LIKE, BETWEEN or IN follows, so negated cannot be true at
  // the IS or symbol branches and need not be handled there.
  bool negated = AcceptKeyword(Keyword::kwNot);
  if (AcceptKeyword(Keyword::kwLike)) {
    ast::ExprPtr pattern = ParseBinary(kConcatPrecedence);
    if (!pattern) return nullptr;
    auto like = MakeExpr(ast::ExprKind::like, position);
    like->negated = negated;
    like->args.push_back(std::move(left));
    like->args.push_back(std::move(pattern));
    return like;
  }
  if (AcceptKeyword(Keyword::kwBetween)) {
    // Both bounds are read above the level of AND, which keeps the separator out of them. In x
    // BETWEEN 1 AND 5 AND y the low bound stops at the first AND, the high bound at the second,
    // and that one returns to ParseBinary as the logical operator.
    ast::ExprPtr low = ParseBinary(kConcatPrecedence);
    if (!low) return nullptr;
    if (!AcceptKeyword(Keyword::kwAnd)) {
      Fail(Status::Syntax("Between operator without And in query expression '" +
                          ExpressionExtent() + "'."));
      return nullptr;
    }
    ast::ExprPtr high = ParseBinary(kConcatPrecedence);
    if (!high) return nullptr;
    auto between = MakeExpr(ast::ExprKind::between, position);
    between->negated = negated;
    between->args.push_back(std::move(left));
    between->args.push_back(std::move(low));
    between->args.push_back(std::move(high));
    return between;
  }
  if (AcceptKeyword(Keyword::kwIn)) return ParseIn(std::move(left), negated, position);
  if (AcceptKeyword(Keyword::kwIs)) {
    bool isNot = AcceptKeyword(Keyword::kwNot);
    if (!AcceptKeyword(Keyword::kwNull)) {
      FailInExpression("(IS without NULL) ");
      return nullptr;
    }
    auto isNull = MakeExpr(ast::ExprKind::isNull, position);
    isNull->negated = isNot;
    isNull->args.push_back(std::move(left));
    return isNull;
  }
  ast::Op op = ast::Op::equal;
  switch (Kind()) {
    case SqlTokenKind::notEqualT:
      op = ast::Op::notEqual;
      break;
    case SqlTokenKind::lessT:
      op = ast::Op::less;
      break;
    case SqlTokenKind::greaterT:
      op = ast::Op::greater;
      break;
    case SqlTokenKind::lessEqualT:
      op = ast::Op::lessEqual;
      break;
    case SqlTokenKind::greaterEqualT:
      op = ast::Op::greaterEqual;
      break;
    default:
      break;
  }
  Advance();
  // The words quantify only directly before a parenthesis; otherwise they go to ParseBinary below
  // like any other operand.
  bool quantified =
      (IsKeyword(Keyword::kwAny) || IsKeyword(Keyword::kwSome) || IsKeyword(Keyword::kwAll)) &&
      Kind(1) == SqlTokenKind::leftpT;
  if (quantified) {
    // The word must be read before Advance, which moves on to the parenthesis that ParseSubquery
    // expects.
    ast::Quantifier quantifier = IsKeyword(Keyword::kwAll)    ? ast::Quantifier::all
                                 : IsKeyword(Keyword::kwSome) ? ast::Quantifier::some
                                                              : ast::Quantifier::any;
    Advance();
    ast::ExprPtr expr = ParseSubquery(ast::ExprKind::quantified, position);
    if (!expr) return nullptr;
    expr->op = op;
    expr->quantifier = quantifier;
    // The compared value is the only argument; the query itself hangs on subquery. inSubquery is
    // laid out the same way.
    expr->args.push_back(std::move(left));
    return expr;
  }
  // Reading above the comparisons leaves a second comparison sign to the loop in ParseBinary,
  // which wraps this result as its left operand.
  ast::ExprPtr right = ParseBinary(kConcatPrecedence);
  if (!right) return nullptr;
  return MakeBinary(op, std::move(left), std::move(right));
}

// After IN: ( SELECT ... ) or ( expression, ... ).
ast::ExprPtr SqlParser::ParseIn(ast::ExprPtr left, bool negated, int position) {
  if (Kind() != SqlTokenKind::leftpT) {
    FailInExpression("(IN without a parenthesised list) ");
    return nullptr;
  }
  // Only a SELECT right after the parenthesis makes a subquery test. With a second parenthesis, as
  // in x IN ((SELECT ...)), the list branch runs and the query becomes its single item.
  if (IsKeyword(Keyword::kwSelect, 1)) {
    ast::ExprPtr expr = ParseSubquery(ast::ExprKind::inSubquery, position);
    if (!expr) return nullptr;
    expr->negated = negated;
    expr->args.push_back(std::move(left));
    return expr;
  }
  Advance();
  auto in = MakeExpr(ast::ExprKind::inList, position);
  in->negated = negated;
  // The tested value comes first and the items follow: x IN (1, 2) has three arguments. An empty
  // list fails, since the loop needs an operand before the closing parenthesis.
  in->args.push_back(std::move(left));
  do {
    ast::ExprPtr item = ParseExpression();
    if (!item) return nullptr;
    in->args.push_back(std::move(item));
  } while (Accept(SqlTokenKind::commaT));
  if (!CloseParenthesis()) return nullptr;
  return in;
}

ast::ExprPtr SqlParser::ParseUnary() {
  if (Kind() != SqlTokenKind::minusT && Kind() != SqlTokenKind::plusT) return ParsePower();
  bool minus = Kind() == SqlTokenKind::minusT;
  int position = Position();
  Advance();
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  // Recursion accepts a run of signs, one nesting level each. The last step is ParsePower, so a
  // sign covers the whole power: -2 ^ 2 is -(2 ^ 2).
  ast::ExprPtr operand = ParseUnary();
  if (!operand) return nullptr;
  return MakeSigned(minus, std::move(operand), position);
}

ast::ExprPtr SqlParser::ParsePower() {
  // A level only once a ^ nests its operand.
  DepthGuard guard(*this, 0);
  ast::ExprPtr left = ParsePrimary();
  if (!left) return nullptr;
  bool chain = false;
  while (Kind() == SqlTokenKind::caretT) {
    Advance();
    ast::ExprPtr right = ParsePowerOperand();
    if (!right) return nullptr;
    // From the second ^ on, the node made here is widened: 2 ^ 3 ^ 2 is one chain of 2, 3 and 2,
    // read as (2 ^ 3) ^ 2. A parenthesised power on the left starts with chain false and is kept
    // as an operand.
    if (chain) {
      left->chainOps.push_back(ast::Op::power);
      left->args.push_back(std::move(right));
      continue;
    }
    guard.Deepen();
    if (TooDeep()) return nullptr;
    left = MakeBinary(ast::Op::power, std::move(left), std::move(right));
    chain = true;
  }
  return left;
}

// An exponent may carry its own sign: 2 ^ -1.
ast::ExprPtr SqlParser::ParsePowerOperand() {
  // Ends in ParsePrimary rather than ParsePower, so the sign covers one exponent only: 2 ^ -1 ^ 2
  // is (2 ^ -1) ^ 2.
  if (Kind() != SqlTokenKind::minusT && Kind() != SqlTokenKind::plusT) return ParsePrimary();
  bool minus = Kind() == SqlTokenKind::minusT;
  int position = Position();
  Advance();
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  ast::ExprPtr operand = ParsePowerOperand();
  if (!operand) return nullptr;
  return MakeSigned(minus, std::move(operand), position);
}

ast::ExprPtr SqlParser::ParsePrimary() {
  const SqlToken& token = Peek();
  switch (token.kind) {
    case SqlTokenKind::integerT:
    case SqlTokenKind::realT:
    case SqlTokenKind::stringT:
    case SqlTokenKind::dateT:
    case SqlTokenKind::guidT:
      return ParseLiteral();
    case SqlTokenKind::leftpT:
      return ParseParenthesised();
    case SqlTokenKind::bracketNameT:
    case SqlTokenKind::graveNameT:
      return ParseNameOrCall();
    case SqlTokenKind::openStringT:
    case SqlTokenKind::openDateT:
    case SqlTokenKind::openNameT:
    case SqlTokenKind::badCharT:
      FailForToken();
      return nullptr;
    case SqlTokenKind::wordT:
      break;
    default:
      FailMissingOperand();
      return nullptr;
  }
  int position = token.offset;
  switch (token.keyword) {
    case Keyword::kwNone:
      return ParseNameOrCall();
    case Keyword::kwNull:
    case Keyword::kwTrue:
    case Keyword::kwFalse:
      return ParseLiteral();
    case Keyword::kwNot: {
      Advance();
      DepthGuard guard(*this);
      if (TooDeep()) return nullptr;
      // The operand takes comparisons but stops at AND: NOT a = b AND c is (NOT (a = b)) AND c.
      // This level holds wherever NOT stands, so a + NOT b = c adds a to NOT (b = c).
      ast::ExprPtr operand = ParseBinary(kNotPrecedence);
      if (!operand) return nullptr;
      // NOT EXISTS becomes one negated exists node. A second NOT finds it already negated and gets
      // a unary node around it instead of clearing the flag.
      if (operand->kind == ast::ExprKind::exists && !operand->negated) {
        operand->negated = true;
        operand->position = position;
        return operand;
      }
      auto expr = MakeExpr(ast::ExprKind::unary, position);
      expr->op = ast::Op::logicalNot;
      expr->args.push_back(std::move(operand));
      return expr;
    }
    case Keyword::kwExists:
      Advance();
      if (Kind() != SqlTokenKind::leftpT || !IsKeyword(Keyword::kwSelect, 1)) {
        FailInExpression("(EXISTS without a subquery) ");
        return nullptr;
      }
      return ParseSubquery(ast::ExprKind::exists, position);
    case Keyword::kwLeft:
    case Keyword::kwRight:
      // LEFT and RIGHT are read as functions only when a parenthesis follows, as in Left(s, 2);
      // alone they cannot begin an operand.
      if (Kind(1) == SqlTokenKind::leftpT) return ParseNameOrCall();
      break;
    default:
      if (!IsReserved(token.keyword)) return ParseNameOrCall();
      break;
  }
  FailMissingOperand();
  return nullptr;
}

bool SqlParser::FailMissingOperand() {
  // When nothing of the expression has been taken there is no text to quote, so the message names
  // the clause and the token instead.
  if (Position() <= expressionStart_) return FailNear();
  return FailInExpression("");
}

ast::ExprPtr SqlParser::ParseParenthesised() {
  int position = Position();
  if (IsKeyword(Keyword::kwSelect, 1)) return ParseSubquery(ast::ExprKind::subquery, position);
  Advance();
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  ast::ExprPtr inner = ParseExpression();
  if (!inner) return nullptr;
  // A comma gets its own message before CloseParenthesis can report a missing parenthesis. The
  // result is the inner node itself, so grouping survives only in the shape of the tree.
  if (Kind() == SqlTokenKind::commaT) {
    FailInExpression("(comma) ");
    return nullptr;
  }
  if (!CloseParenthesis()) return nullptr;
  return inner;
}

bool SqlParser::CloseParenthesis() {
  if (Accept(SqlTokenKind::rightpT)) return true;
  // The order of the tests picks the message: in (1 2) the second literal means a missing
  // operator, while a reserved word or the end of the text means that the parenthesis was never
  // closed.
  if (BeginsOperand(Kind())) return FailInExpression("(missing operator) ");
  switch (Kind()) {
    case SqlTokenKind::openStringT:
    case SqlTokenKind::openDateT:
    case SqlTokenKind::openNameT:
    case SqlTokenKind::badCharT:
      return FailForToken();
    case SqlTokenKind::wordT:
      if (!IsReserved(Peek().keyword)) return FailInExpression("(missing operator) ");
      [[fallthrough]];
    default:
      return FailInExpression("(missing closing parenthesis) ");
  }
}

// A name, t.a, [t].[a], or a function call: a word followed by '('.
ast::ExprPtr SqlParser::ParseNameOrCall() {
  int position = Position();
  // Only a plain word can name a function. A bracketed name before a parenthesis is read as a
  // name, and the parenthesis is left for the caller.
  if (Kind() == SqlTokenKind::wordT && Kind(1) == SqlTokenKind::leftpT) {
    std::string function(Text(Peek()));
    Advance();
    return ParseCall(std::move(function), position);
  }
  auto expr = MakeExpr(ast::ExprKind::name, position);
  if (!ParseQualifiedName(expr->name)) return nullptr;
  if (Kind() == SqlTokenKind::dotT) {  // t.* where an expression is needed
    FailInExpression("(t.* is no value) ");
    return nullptr;
  }
  return expr;
}

// After the function name, on its '('. Count(*) has one star argument.
ast::ExprPtr SqlParser::ParseCall(std::string function, int position) {
  Advance();
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  auto call = MakeExpr(ast::ExprKind::call, position);
  call->function = std::move(function);
  if (Accept(SqlTokenKind::rightpT)) return call;
  // The star counts only when the parenthesis closes right after it, and the function's name is
  // not checked here. f() has returned above with no arguments, and a trailing comma as in f(a,)
  // fails on the missing operand.
  if (Kind() == SqlTokenKind::starT && Kind(1) == SqlTokenKind::rightpT) {
    call->args.push_back(MakeExpr(ast::ExprKind::star, Position()));
    Advance();
    Advance();
    return call;
  }
  do {
    ast::ExprPtr arg = ParseExpression();
    if (!arg) return nullptr;
    call->args.push_back(std::move(arg));
  } while (Accept(SqlTokenKind::commaT));
  if (!CloseParenthesis()) return nullptr;
  return call;
}

ast::ExprPtr SqlParser::ParseLiteral() {
  const SqlToken& token = Peek();
  switch (token.kind) {
    case SqlTokenKind::integerT:
    case SqlTokenKind::realT:
      return ParseNumber();
    case SqlTokenKind::dateT:
      return ParseDate();
    case SqlTokenKind::guidT:
      return ParseGuid();
    default:
      break;
  }
  auto expr = MakeExpr(ast::ExprKind::literal, token.offset);
  if (token.kind == SqlTokenKind::stringT) {
    std::string text;
    if (!ParseStringLiteral(text)) return nullptr;
    expr->literal = Value::Text(std::move(text));
    return expr;
  }
  // NULL matches neither line, so its literal keeps the value a new Expr starts with.
  if (token.keyword == Keyword::kwTrue) expr->literal = Value::Bit(true);
  if (token.keyword == Keyword::kwFalse) expr->literal = Value::Bit(false);
  Advance();
  return expr;
}

// Integers are Long when they fit and Double beyond; reals are Double.
ast::ExprPtr SqlParser::ParseNumber() {
  const SqlToken& token = Peek();
  // The text carries no sign: in -2147483648 the digits are judged alone, and MakeSigned applies
  // the minus afterwards.
  std::optional<Value> number = NumberValue(token.kind, Text(token));
  if (!number) {
    Fail(Status::Syntax("The number '" + NearText(token) + "' is out of the range of a Double."));
    return nullptr;
  }
  auto expr = MakeExpr(ast::ExprKind::literal, token.offset);
  expr->literal = *std::move(number);
  Advance();
  return expr;
}

ast::ExprPtr SqlParser::ParseDate() {
  const SqlToken& token = Peek();
  // The text is turned into a value while parsing, so an impossible date fails the statement here.
  std::optional<Value> date = DateValue(Text(token));
  if (!date) {
    Fail(Status::Syntax("Invalid date literal '" + NearText(token) + "'."));
    return nullptr;
  }
  auto expr = MakeExpr(ast::ExprKind::literal, token.offset);
  expr->literal = *std::move(date);
  Advance();
  return expr;
}

// {guid {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}}
ast::ExprPtr SqlParser::ParseGuid() {
  const SqlToken& token = Peek();
  // The same reading as a GUID text stored into a GUID field, so that one
  // GUID written either way is one value.
  std::optional<Value::Bytes> bytes = ParseGuidText(Text(token));
  if (!bytes) {
    Fail(Status::Syntax("Invalid GUID literal '" + NearText(token) + "'."));
    return nullptr;
  }
  auto expr = MakeExpr(ast::ExprKind::literal, token.offset);
  expr->literal = Value::Guid(*std::move(bytes));
  Advance();
  return expr;
}

// On the '(' before SELECT.
ast::ExprPtr SqlParser::ParseSubquery(ast::ExprKind kind, int position) {
  // The node comes back without arguments; a caller with a left operand adds it afterwards.
  Advance();
  auto expr = MakeExpr(kind, position);
  expr->subquery = ParseSubqueryBody();
  if (!expr->subquery) return nullptr;
  return expr;
}

std::unique_ptr<ast::Query> SqlParser::ParseSubqueryBody() {
  DepthGuard guard(*this);
  if (TooDeep()) return nullptr;
  // ParseQuery sets context_ and expressionStart_ for its own clauses. Both are put back before
  // CloseParenthesis, whose message would otherwise quote from a clause inside the subquery
  // instead of from the outer expression.
  std::string_view outerContext = context_;
  int outerStart = expressionStart_;
  auto query = std::make_unique<ast::Query>();
  // Raised only while the inner query is read, and lowered before its closing parenthesis is
  // taken.
  ++openQueries_;
  if (!ParseQuery(*query)) return nullptr;
  --openQueries_;
  context_ = outerContext;
  expressionStart_ = outerStart;
  if (!CloseParenthesis()) return nullptr;
  return query;
}

}  // namespace engine::sql
