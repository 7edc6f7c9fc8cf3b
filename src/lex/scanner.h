// Scanner: the lexer's rules, applied to one statement text as its tokens
// are read. It is the TokenSource behind the Lexer's TokenStream: each
// MakeNext applies the rules from where the last one stopped until a token
// has been appended, and after the text's end appends the one endfileT
// token. The tokens are those that a single pass over the whole text would
// make, in the same order, with the same working text.
#pragma once

#include <cstddef>
#include <string>

#include "lex/keyword_table.h"
#include "lex/token_stream.h"

// The identifier characters: the ASCII letters and digits and '_', whatever
// the locale.
bool IsIdentifierCharacter(char ch);

class Scanner : public TokenSource {
 public:
  // `keywords` must outlive the scanner.
  explicit Scanner(const KeywordTable& keywords) : keywords_(keywords) {}

  // Starts afresh on `text`, which must stay unchanged while its tokens are
  // made.
  void Start(const char* text);
  bool MakeNext(TokenStream& stream) override;
  // How much of the text the tokens made so far have read. Every one of
  // them but the last follows from this much of the text alone; the last
  // begins in it but may go on past it (a word that goes on).
  std::size_t ScannedLength() const { return i_; }

 private:
  char At(std::size_t index) const;
  void SetWorkingText(std::size_t start, std::size_t count);
  void Emit(TokenKind kind);
  void Step();
  void ReadString();
  void ReadNumber();
  bool ReadKeyword();
  bool MatchesAt(const std::string& upper) const;
  bool ReadIdentifier();

  const KeywordTable& keywords_;
  TokenStream* stream_ = nullptr;  // during MakeNext
  const char* text_ = "";
  std::size_t length_ = 0;
  std::size_t i_ = 0;
  std::size_t wordLength_ = 0;  // the run of identifier characters at i_
  bool lineComment_ = false;
  bool blockComment_ = false;
  bool emitted_ = false;  // a token was appended during this MakeNext
  bool ended_ = false;    // the endfileT token was appended
  Token working_;
};
