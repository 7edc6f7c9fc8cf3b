// Lexer: turns the text of one statement into the tokens of its TokenStream.
//
// Tokenize never fails and reports nothing: every character ends up in a
// token or a comment, and the stream always ends with one endfileT token.
// The tokens are made as the stream is read (by the Scanner), so a handler
// that stops early never pays for the rest of a long statement; what it
// reads is what a pass over the whole text would have made.
#pragma once

#include <cstddef>

#include "lex/keyword_table.h"
#include "lex/scanner.h"
#include "lex/token_stream.h"

class Lexer {
 public:
  Lexer() = default;
  virtual ~Lexer() = default;
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Replaces the stream's tokens with those of `text` and rewinds it.
  // `text` must stay unchanged until the next Tokenize, since its tokens are
  // made as they are read.
  void Tokenize(const char* text);

  // True when the `count` characters from `start` lie inside `text` and are
  // all identifier characters (letters, digits, '_').
  static bool ContinuesIdentifier(const char* text, int start, int count);

  // The length of the text's beginning that the tokens read so far come
  // from (Scanner::ScannedLength).
  std::size_t ScannedLength() const { return scanner_.ScannedLength(); }

  KeywordTable& keywords() { return keywords_; }
  TokenStream& stream() { return stream_; }
  const TokenStream& stream() const { return stream_; }
  Token Peek() const { return stream_.Peek(); }
  Token Next() { return stream_.Next(); }

 private:
  TokenStream stream_;
  KeywordTable keywords_;
  Scanner scanner_{keywords_};
};
