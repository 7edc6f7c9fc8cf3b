// CheckedHead: the beginning of the last statement whose head passed its
// handler's checks, so that a statement that begins with the same text, run
// while the schema lookups answer as they did, passes them without being
// read again: a script of INSERT statements into one table checks its
// first head only.
//
// The head is the text that the handler's tokens were read from
// (Lexer::ScannedLength after its last token): the checks looked at those
// tokens and at the schema lookups alone, so another text that begins with
// it passes them alike and names the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CheckedHead {
 public:
  // True when `text` begins with the remembered head and `catalogVersion`
  // (CDaoDatabase::CatalogVersion) is the one it was remembered with.
  bool Matches(const char* text, std::uint64_t catalogVersion) const;
  // Remembers the first `length` bytes of `text` as a head that passed,
  // naming `table`.
  void Remember(const char* text, std::size_t length, const std::string& table,
                std::uint64_t catalogVersion);
  void Forget() { remembered_ = false; }
  // The table the remembered head names.
  const std::string& table() const { return table_; }

 private:
  bool remembered_ = false;
  std::string head_;
  std::string table_;
  std::uint64_t catalogVersion_ = 0;
};
