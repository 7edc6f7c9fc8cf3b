// Lexer: turns the text of one statement into the tokens of its TokenStream.
//
// Tokenize never fails and reports nothing: every character ends up in a
// token or a comment, and the stream always ends with one endfileT token.
#pragma once

#include "lex/keyword_table.h"
#include "lex/token_stream.h"

class Lexer {
 public:
  virtual ~Lexer() = default;

  // Replaces the stream's tokens with those of `text` and rewinds it.
  void Tokenize(const char* text);

  // True when the `count` characters from `start` lie inside `text` and are
  // all identifier characters (letters, digits, '_').
  static bool ContinuesIdentifier(const char* text, int start, int count);

  KeywordTable& keywords() { return keywords_; }
  TokenStream& stream() { return stream_; }
  Token Peek() const { return stream_.Peek(); }
  Token Next() { return stream_.Next(); }

 private:
  TokenStream stream_;
  KeywordTable keywords_;
};
