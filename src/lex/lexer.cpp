#include "lex/lexer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Character classes are plain ASCII, whatever the locale: a byte of 128 or
// above is neither a letter, a digit nor white space.
bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsIdentifierChar(char ch) { return IsLetter(ch) || IsDigit(ch) || ch == '_'; }
char ToUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The decimal value of a run of digits; a run beyond 32 bits saturates.
std::int32_t IntegerValue(std::string_view digits) {
  std::int64_t value = 0;
  for (char ch : digits) {
    value = value * 10 + (ch - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) {
      return std::numeric_limits<std::int32_t>::max();
    }
  }
  return static_cast<std::int32_t>(value);
}

// The longest leading part of a run of digits and points that reads as a
// decimal real (1.2.3 reads as 1.2); 0 when no part reads.
double RealValue(std::string_view run) {
  double value = 0;
  auto [end, error] =
      std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: say which, so that a run with a
    // nonzero digit never reads as zero.
    std::string_view leading = run.substr(0, run.find('.'));
    bool large = leading.find_first_not_of('0') != std::string_view::npos;
    return large ? std::numeric_limits<double>::infinity()
                 : std::numeric_limits<double>::denorm_min();
  }
  return error == std::errc() ? value : 0.0;
}

// The working state of one Tokenize call.
class Scanner {
 public:
  Scanner(const char* text, const KeywordTable& keywords, TokenStream& stream)
      : text_(text), length_(std::strlen(text)), keywords_(keywords), stream_(stream) {}

  void Run() {
    stream_.Clear();
    while (i_ < length_) {
      working_.kind = nilT;
      Step();
    }
    Emit(endfileT);
    stream_.Rewind();
  }

 private:
  char At(std::size_t index) const { return index < length_ ? text_[index] : '\0'; }

  void Emit(TokenKind kind) {
    working_.kind = kind;
    stream_.AppendToken(working_);
  }

  // Handles the position i_ by the first rule that applies.
  void Step() {
    char ch = text_[i_];
    if (i_ + 1 < length_ && ch == '-' && text_[i_ + 1] == '-') {
      lineComment_ = true;
      i_ += 1;
    } else if (i_ + 1 < length_ && ch == '/' && text_[i_ + 1] == '*') {
      blockComment_ = true;
      i_ += 2;
    } else if (lineComment_) {
      if (ch == '\n') lineComment_ = false;
      i_ += 1;
    } else if (blockComment_) {
      if (i_ + 1 < length_ && ch == '*' && text_[i_ + 1] == '/') {
        blockComment_ = false;
        i_ += 2;
      } else {
        i_ += 1;
      }
    } else if (ch == ' ' || ch == '\t') {
      i_ += 1;
    } else if (ch == '"') {
      ReadString();
    } else if (ch == '\r' && At(i_ + 1) == '\n') {
      Emit(endlineT);
      i_ += 2;
    } else if (IsDigit(ch) || ch == '.') {
      ReadNumber();
    } else if (!ReadKeyword() && !ReadIdentifier()) {
      working_.text.clear();
      Emit(errorT);
      i_ += 1;
    }
  }

  void ReadString() {
    std::size_t start = ++i_;
    while (i_ < length_ && text_[i_] != '"') ++i_;
    working_.text.assign(text_ + start, i_ - start);
    Emit(stringT);
    if (i_ < length_) ++i_;  // the closing quote
  }

  void ReadNumber() {
    std::size_t start = i_;
    TokenKind kind = intT;
    while (i_ < length_ && (IsDigit(text_[i_]) || text_[i_] == '.')) {
      if (text_[i_] == '.') kind = realT;
      ++i_;
    }
    working_.text.assign(text_ + start, i_ - start);
    if (kind == intT) {
      working_.value = IntegerValue(working_.text);
    } else {
      double value = RealValue(working_.text);
      working_.value = value;
      if (value == 0.0) kind = working_.text.back() == '.' ? dotT : errorT;
    }
    Emit(kind);
  }

  // Tries the rows in table order, longest text first; a row whose text is
  // followed by an identifier character is only the start of a longer word.
  bool ReadKeyword() {
    for (int row : keywords_.RowsStartingWith(ToUpper(text_[i_]))) {
      const KeywordEntry& entry = keywords_.GetAt(row);
      if (!MatchesAt(entry.text)) continue;
      int count = static_cast<int>(entry.text.size());
      if (Lexer::ContinuesIdentifier(text_, static_cast<int>(i_), count + 1)) continue;
      Emit(entry.kind);
      i_ += entry.text.size();
      return true;
    }
    return false;
  }

  bool MatchesAt(const std::string& upper) const {
    if (length_ - i_ < upper.size()) return false;
    for (std::size_t k = 0; k < upper.size(); ++k) {
      if (ToUpper(text_[i_ + k]) != upper[k]) return false;
    }
    return true;
  }

  bool ReadIdentifier() {
    working_.text.clear();
    if (!IsLetter(text_[i_]) && !IsDigit(text_[i_])) return false;
    std::size_t start = i_;
    while (i_ < length_ && IsIdentifierChar(text_[i_])) ++i_;
    working_.text.assign(text_ + start, i_ - start);
    Emit(idT);
    return true;
  }

  const char* text_;
  std::size_t length_;
  const KeywordTable& keywords_;
  TokenStream& stream_;
  std::size_t i_ = 0;
  bool lineComment_ = false;
  bool blockComment_ = false;
  Token working_;
};

}  // namespace

void Lexer::Tokenize(const char* text) { Scanner(text, keywords_, stream_).Run(); }

bool Lexer::ContinuesIdentifier(const char* text, int start, int count) {
  if (start < 0 || count <= 0) return false;
  // Stops at the terminating zero, so nothing past the text is read.
  for (int k = 0; k < count; ++k) {
    if (!IsIdentifierChar(text[start + k])) return false;
  }
  return true;
}
