// TokenStream: the tokens of the statement being executed and a read cursor
// that moves forwards only. Past the end, Peek and Next return a nilT token
// with empty text.
#pragma once

#include <cstddef>
#include <vector>

#include "lex/token.h"

class TokenStream {
 public:
  void Clear();
  void AppendToken(const Token& token);
  void Rewind();

  Token Peek() const;
  Token Next();

  // The kind under the cursor without copying the token (nilT past the end).
  TokenKind PeekKind() const;

 private:
  std::vector<Token> tokens_;
  std::size_t cursor_ = 0;  // == tokens_.size(): past the end
};
