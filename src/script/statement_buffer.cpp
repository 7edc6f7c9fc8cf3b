#include "script/statement_buffer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/messages.h"

namespace {

// The standard white space class of the C locale, whatever the locale.
bool IsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

StatementTooLong::StatementTooLong() : std::runtime_error(messages::kTooLongCommand) {}

StatementBuffer::StatementBuffer(CutRule rule)
    : rule_(rule),
      maxText_(rule == CutRule::jetSql ? kJetMaxText : kMaxText),
      storage_(maxText_ + 2) {}

bool StatementBuffer::Feed(char ch) {
  bool completed = Step(ch);
  if (overflowed_) {
    overflowed_ = false;
    throw StatementTooLong();
  }
  return completed;
}

namespace {

// What FeedPlain does with a character: stores it, folds it as white space,
// or leaves it to Feed.
enum class PlainClass : unsigned char { stored, blank, forFeed };

constexpr std::array<PlainClass, 256> kPlainClasses = [] {
  std::array<PlainClass, 256> classes{};
  for (const char ch : {' ', '\t', '\n', '\v', '\f', '\r'})
    classes[static_cast<unsigned char>(ch)] = PlainClass::blank;
  for (const char ch : {'/', ';'}) classes[static_cast<unsigned char>(ch)] = PlainClass::forFeed;
  return classes;
}();

PlainClass PlainClassOf(char ch) { return kPlainClasses[static_cast<unsigned char>(ch)]; }

}  // namespace

std::size_t StatementBuffer::FeedPlain(std::string_view text) {
  if (rule_ == CutRule::jetSql) return FeedJetPlain(text);
  if (discarding_ || InComment() || state_ == BufferState::afterSlash) return 0;
  // Locals, so that storing a character need not reload the members. A full
  // storage is Feed's to report.
  bool afterBlank = state_ == BufferState::afterBlank;
  char* const storage = storage_.data();
  const std::size_t full = maxText_ + 1;
  std::size_t count = count_;
  std::size_t fed = 0;
  while (fed < text.size()) {
    // A run of stored characters, as far as the storage has room.
    const std::size_t runEnd = std::min(text.size(), fed + (full - count));
    const std::size_t runStart = fed;
    while (fed < runEnd && PlainClassOf(text[fed]) == PlainClass::stored) {
      storage[count++] = text[fed++];
    }
    if (fed != runStart) {
      afterBlank = false;
      continue;
    }
    if (PlainClassOf(text[fed]) != PlainClass::blank) break;  // for Feed, or no room
    if (!afterBlank) {
      if (count == full) break;
      storage[count++] = ' ';
      afterBlank = true;
    }
    ++fed;
  }
  if (count != count_ || fed != 0) {
    count_ = count;
    state_ = afterBlank ? BufferState::afterBlank : BufferState::inStatement;
  }
  return fed;
}

const char* StatementBuffer::PendingText() {
  storage_[count_] = '\0';
  return storage_.data();
}

bool StatementBuffer::Step(char ch) {
  if (rule_ == CutRule::jetSql) return JetStep(ch);
  switch (state_) {
    case BufferState::idle:
    case BufferState::inStatement:
      return InStatement(ch);
    case BufferState::inComment:
      if (ch == '*') state_ = BufferState::commentStar;
      return false;
    case BufferState::afterBlank:
      if (IsWhiteSpace(ch)) return false;
      return InStatement(ch);
    case BufferState::afterSlash:
      if (ch == '*') {
        state_ = BufferState::inComment;
        return false;
      }
      Append('/');
      return InStatement(ch);
    case BufferState::commentStar:
      if (ch == '/') {
        state_ = BufferState::inStatement;
      } else if (ch != '*') {
        state_ = BufferState::inComment;
      }
      return false;
    default:  // the states of CutRule::jetSql
      return false;
  }
  return false;
}

bool StatementBuffer::InStatement(char ch) {
  state_ = BufferState::inStatement;
  if (ch == '/') {
    state_ = BufferState::afterSlash;
  } else if (IsWhiteSpace(ch)) {
    Append(' ');
    state_ = BufferState::afterBlank;
  } else if (ch == ';') {
    return EndStatement();
  } else {
    Append(ch);
  }
  return false;
}

bool StatementBuffer::EndStatement() {
  bool wasDiscarding = discarding_;
  textLength_ = count_;
  Append('\0');
  bool tooLong = wasDiscarding || discarding_;
  count_ = 0;
  discarding_ = false;
  parametersKept_ = false;
  state_ = BufferState::idle;
  return !tooLong;
}

void StatementBuffer::Append(char ch) {
  if (discarding_) return;
  if (count_ == maxText_ + 1) {
    discarding_ = true;
    overflowed_ = true;
    return;
  }
  storage_[count_++] = ch;
}

// ---- CutRule::jetSql --------------------------------------------------------

namespace {

// The characters that a Jet SQL statement's text does more with than store.
bool IsJetSpecial(char ch) {
  return ch == '/' || ch == ';' || ch == '-' || ch == '\'' || ch == '"' || ch == '[' || ch == '`';
}

}  // namespace

// Inside a string or a name every character up to its closer is stored as it
// stands; outside them, what is no special character nor folded white space.
std::size_t StatementBuffer::FeedJetPlain(std::string_view text) {
  if (discarding_) return 0;
  char* const storage = storage_.data();
  const std::size_t full = maxText_ + 1;
  std::size_t count = count_;
  std::size_t fed = 0;
  if (InLiteral()) {
    for (; fed < text.size() && text[fed] != closer_ && count != full; ++fed) {
      storage[count++] = text[fed];
    }
    count_ = count;
    return fed;
  }
  if (state_ != BufferState::inStatement && state_ != BufferState::afterBlank) return 0;
  bool afterBlank = state_ == BufferState::afterBlank;
  for (; fed < text.size(); ++fed) {
    const char ch = text[fed];
    if (IsJetSpecial(ch)) break;
    const bool blank = IsWhiteSpace(ch);
    if (blank && afterBlank) continue;
    if (count == full) break;
    storage[count++] = blank ? ' ' : ch;
    afterBlank = blank;
  }
  count_ = count;
  state_ = afterBlank ? BufferState::afterBlank : BufferState::inStatement;
  return fed;
}

bool StatementBuffer::JetStep(char ch) {
  switch (state_) {
    case BufferState::idle:  // no white space before a statement
    case BufferState::afterBlank:
      if (IsWhiteSpace(ch)) return false;
      return InJetStatement(ch);
    case BufferState::inStatement:
      return InJetStatement(ch);
    case BufferState::inString:
    case BufferState::inName:
      Append(ch);
      if (ch == closer_) state_ = BufferState::inStatement;
      return false;
    case BufferState::afterSlash:
      if (ch == '*') {
        state_ = BufferState::inComment;
        return false;
      }
      Append('/');
      return InJetStatement(ch);
    case BufferState::afterDash:
      if (ch == '-') {
        state_ = BufferState::inLineComment;
        return false;
      }
      Append('-');
      return InJetStatement(ch);
    case BufferState::inLineComment:
      if (ch == '\n') AfterJetComment();
      return false;
    case BufferState::inComment:
      if (ch == '*') state_ = BufferState::commentStar;
      return false;
    case BufferState::commentStar:
      if (ch == '/') {
        AfterJetComment();
      } else if (ch != '*') {
        state_ = BufferState::inComment;
      }
      return false;
  }
  return false;
}

bool StatementBuffer::InJetStatement(char ch) {
  state_ = BufferState::inStatement;
  switch (ch) {
    case '/':
      state_ = BufferState::afterSlash;
      return false;
    case '-':
      state_ = BufferState::afterDash;
      return false;
    case ';':
      if (!EndsParameters()) return EndStatement();
      parametersKept_ = true;
      Append(ch);
      return false;
    case '\'':
    case '"':
      closer_ = ch;
      state_ = BufferState::inString;
      break;
    case '[':
      closer_ = ']';
      state_ = BufferState::inName;
      break;
    case '`':
      closer_ = '`';
      state_ = BufferState::inName;
      break;
    default:
      if (IsWhiteSpace(ch)) {
        Append(' ');
        state_ = BufferState::afterBlank;
        return false;
      }
      break;
  }
  Append(ch);
  return false;
}

// A comment stands for white space: one blank between the words around it,
// none before the statement's first word.
void StatementBuffer::AfterJetComment() {
  if (count_ == 0) {
    state_ = BufferState::idle;
    return;
  }
  if (storage_[count_ - 1] != ' ') Append(' ');
  state_ = BufferState::afterBlank;
}

namespace {

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The upper-case word `word` stands at `at` in `text`, as a whole word.
bool WordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  if (at > 0 && IsWordCharacter(text[at - 1])) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  const std::size_t end = at + word.size();
  return end == text.size() || !IsWordCharacter(text[end]);
}

}  // namespace

// A declaration begins the text (PARAMETERS ...;), or the body of a
// procedure (CREATE PROC[EDURE] name AS PARAMETERS ...;).
bool StatementBuffer::EndsParameters() const {
  if (parametersKept_) return false;
  const std::string_view text(storage_.data(), count_);
  constexpr std::string_view kParameters = "PARAMETERS";
  if (WordAt(text, 0, kParameters)) return text.size() > kParameters.size() + 1;  // declares some
  if (!WordAt(text, 0, "CREATE")) return false;
  const std::size_t proc = text.find_first_not_of(' ', 6);
  if (proc == std::string_view::npos ||
      !(WordAt(text, proc, "PROCEDURE") || WordAt(text, proc, "PROC"))) {
    return false;
  }
  for (std::size_t at = text.find(' ', proc); at != std::string_view::npos;
       at = text.find(' ', at + 1)) {
    if (!WordAt(text, at + 1, "AS")) continue;
    return WordAt(text, at + 4, "PARAMETERS");
  }
  return false;
}
