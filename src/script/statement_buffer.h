// StatementBuffer: turns the script's characters into statement texts.
//
// The runner feeds every character of every line that is not a "--" comment
// line, plus one blank at the end of such a line while a statement or a
// comment is open. The buffer removes /* */ comments, folds every run of
// white space into one blank and ends a statement at each ';', which it does
// not keep. It knows nothing of quotes: a ';' or "/*" inside a string acts as
// anywhere else.
//
// A statement text holds at most kMaxText characters. Storing more raises
// StatementTooLong once; the buffer then discards the rest of that statement
// up to its ';' (found as ever, so a ';' inside a comment does not end it),
// and the next statement starts afresh.
//
// Under CutRule::jetSql (the full Jet SQL mode, -j) the buffer knows Jet's
// literals: a ';', "/*" or "--" inside a string ('...' or "..."), a
// [bracketed] or `grave-quoted` name is text, kept as written with its white
// space and line ends; outside them "--" starts a comment to the end of the
// line; a ';' that ends a PARAMETERS declaration (at the start of the text,
// or after AS in CREATE PROCEDURE name AS) is kept, so that the declaration
// stays with the statement it belongs to; white space before a
// statement is not stored; and a statement may hold kJetMaxText characters,
// Jet's own limit.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

enum class BufferState {
  idle,         // between statements: at the start and after each ';'
  inStatement,  // inside a statement
  inComment,    // inside a /* */ comment
  afterBlank,   // a blank has just been stored; further white space is skipped
  afterSlash,   // a '/' has been read and not yet stored
  commentStar,  // a '*' has been read inside a comment
  // CutRule::jetSql only:
  inString,       // inside a '...' or "..." string
  inName,         // inside a [bracketed] or `grave-quoted` name
  afterDash,      // a '-' has been read and not yet stored
  inLineComment,  // inside a -- comment, up to the end of the line
};

// How the buffer cuts the script: as the statement handlers expect it
// (blind to quotes), or as Jet SQL reads it (-j).
enum class CutRule { plain, jetSql };

// Raised by Feed when a statement grows beyond the storage.
class StatementTooLong : public std::runtime_error {
 public:
  StatementTooLong();
};

class StatementBuffer {
 public:
  static constexpr std::size_t kStorage = 5000;
  static constexpr std::size_t kMaxText = kStorage - 2;  // and its terminating zero
  static constexpr std::size_t kJetMaxText = 64000;

  explicit StatementBuffer(CutRule rule = CutRule::plain);
  virtual ~StatementBuffer() = default;

  // Processes one character; true when it completed a statement, whose text
  // Text() then holds. Throws StatementTooLong (see above).
  bool Feed(char ch);
  // Feeds the leading characters of `text` that Feed would only store or
  // skip (outside comments, every character but '/' and ';', while there is
  // room) and answers how many it took: the same as feeding them one by one
  // to Feed, at a fraction of the cost. The character after them, if any,
  // needs Feed.
  std::size_t FeedPlain(std::string_view text);
  // The text of the statement just completed, without its ';'; valid until
  // the next character is fed.
  const char* Text() const { return storage_.data(); }
  // The length of that text; it exceeds strlen(Text()) when the statement
  // holds a NUL character.
  std::size_t TextLength() const { return textLength_; }

  BufferState state() const { return state_; }
  bool InComment() const {
    return state_ == BufferState::inComment || state_ == BufferState::commentStar;
  }
  // True inside a string or a bracketed name (jetSql only): a script line
  // that begins with "--" there is text, not a comment line.
  bool InLiteral() const {
    return state_ == BufferState::inString || state_ == BufferState::inName;
  }
  // True while the rest of an overlong statement is being discarded.
  bool Discarding() const { return discarding_; }
  // What the open statement has stored so far, zero-terminated (for the end
  // of the script, where no ';' will come).
  const char* PendingText();

 private:
  bool Step(char ch);
  bool InStatement(char ch);
  bool EndStatement();
  void Append(char ch);

  // CutRule::jetSql.
  std::size_t FeedJetPlain(std::string_view text);
  bool JetStep(char ch);
  bool InJetStatement(char ch);
  // After a comment: the statement goes on as white space would leave it.
  void AfterJetComment();
  // True when the ';' just read ends a PARAMETERS declaration that begins
  // the text or the body of a CREATE PROCEDURE.
  bool EndsParameters() const;

  CutRule rule_;
  std::size_t maxText_;
  BufferState state_ = BufferState::idle;
  std::size_t count_ = 0;
  std::size_t textLength_ = 0;
  bool discarding_ = false;
  bool overflowed_ = false;      // during the current Feed
  char closer_ = '\0';           // inString, inName: the character that ends it
  bool parametersKept_ = false;  // the ';' of a PARAMETERS declaration is stored
  std::vector<char> storage_;
};
