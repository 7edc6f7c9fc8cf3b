#include "lex/token_stream.h"

void TokenStream::Clear() {
  tokens_.clear();
  cursor_ = 0;
}

void TokenStream::AppendToken(const Token& token) {
  tokens_.push_back(token);
  cursor_ = tokens_.size() - 1;
}

void TokenStream::Rewind() { cursor_ = 0; }

Token TokenStream::Peek() const {
  if (cursor_ >= tokens_.size()) return Token();
  return tokens_[cursor_];
}

Token TokenStream::Next() {
  if (cursor_ >= tokens_.size()) return Token();
  return tokens_[cursor_++];
}

TokenKind TokenStream::PeekKind() const {
  if (cursor_ >= tokens_.size()) return nilT;
  return tokens_[cursor_].kind;
}
