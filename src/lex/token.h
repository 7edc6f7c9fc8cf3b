// Token: one lexical token of a statement, copied by value.
//
// `text` is the token's own text for identifiers, strings and numbers; every
// other token carries the lexer's working text of the moment it was made
// (the text of the most recent string, number, identifier or error token).
// `value` is meaningful only for intT (the integer) and realT (the real).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "lex/token_kind.h"

class Token {
 public:
  Token() = default;
  virtual ~Token() = default;
  Token(const Token&) = default;
  Token& operator=(const Token&) = default;
  Token(Token&&) = default;
  Token& operator=(Token&&) = default;

  TokenKind GetKind() const { return kind; }
  std::string GetText() const { return text; }

  TokenKind kind = nilT;
  std::string text;
  std::variant<std::int32_t, double> value = std::int32_t{0};
};
