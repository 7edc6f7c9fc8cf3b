// KeywordEntry and KeywordTable: the punctuation, data type names and SQL
// keywords the lexer matches, longest text first.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lex/token_kind.h"

class KeywordEntry {
 public:
  KeywordEntry(std::string entryText, TokenKind entryKind)
      : text(std::move(entryText)), kind(entryKind) {}
  virtual ~KeywordEntry() = default;
  KeywordEntry(const KeywordEntry&) = default;
  KeywordEntry& operator=(const KeywordEntry&) = default;

  std::string text;  // upper case (punctuation as is)
  TokenKind kind;
};

class KeywordTable {
 public:
  // Inserts the row before the first row whose text is not longer than `text`
  // (at the end when every row is longer), keeping rows longest first.
  void AddKeyword(const std::string& text, TokenKind kind);
  int GetSize() const { return static_cast<int>(rows_.size()); }
  const KeywordEntry& GetAt(int index) const { return rows_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<KeywordEntry> rows_;
};

// Fills `table` with the 129 rows in their fixed order.
void FillKeywordTable(KeywordTable& table);
