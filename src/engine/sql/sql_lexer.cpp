#include "engine/sql/sql_lexer.h"

#include <array>
#include <climits>
#include <cstdint>
#include <utility>

namespace engine::sql {
namespace {

struct KeywordRow {
  std::string_view text;  // upper case
  Keyword keyword;
};

constexpr std::array kKeywords = {
    KeywordRow{"ALL", Keyword::kwAll},
    KeywordRow{"AND", Keyword::kwAnd},
    KeywordRow{"ANY", Keyword::kwAny},
    KeywordRow{"AS", Keyword::kwAs},
    KeywordRow{"ASC", Keyword::kwAsc},
    KeywordRow{"BETWEEN", Keyword::kwBetween},
    KeywordRow{"BY", Keyword::kwBy},
    KeywordRow{"CONSTRAINT", Keyword::kwConstraint},
    KeywordRow{"CREATE", Keyword::kwCreate},
    KeywordRow{"DELETE", Keyword::kwDelete},
    KeywordRow{"DESC", Keyword::kwDesc},
    KeywordRow{"DISALLOW", Keyword::kwDisallow},
    KeywordRow{"DISTINCT", Keyword::kwDistinct},
    KeywordRow{"DISTINCTROW", Keyword::kwDistinctRow},
    KeywordRow{"DROP", Keyword::kwDrop},
    KeywordRow{"EQV", Keyword::kwEqv},
    KeywordRow{"EXISTS", Keyword::kwExists},
    KeywordRow{"FALSE", Keyword::kwFalse},
    KeywordRow{"FOREIGN", Keyword::kwForeign},
    KeywordRow{"FROM", Keyword::kwFrom},
    KeywordRow{"GROUP", Keyword::kwGroup},
    KeywordRow{"HAVING", Keyword::kwHaving},
    KeywordRow{"IGNORE", Keyword::kwIgnore},
    KeywordRow{"IMP", Keyword::kwImp},
    KeywordRow{"IN", Keyword::kwIn},
    KeywordRow{"INDEX", Keyword::kwIndex},
    KeywordRow{"INNER", Keyword::kwInner},
    KeywordRow{"INSERT", Keyword::kwInsert},
    KeywordRow{"INTO", Keyword::kwInto},
    KeywordRow{"IS", Keyword::kwIs},
    KeywordRow{"JOIN", Keyword::kwJoin},
    KeywordRow{"KEY", Keyword::kwKey},
    KeywordRow{"LEFT", Keyword::kwLeft},
    KeywordRow{"LIKE", Keyword::kwLike},
    KeywordRow{"MOD", Keyword::kwMod},
    KeywordRow{"NOT", Keyword::kwNot},
    KeywordRow{"NULL", Keyword::kwNull},
    KeywordRow{"ON", Keyword::kwOn},
    KeywordRow{"OR", Keyword::kwOr},
    KeywordRow{"ORDER", Keyword::kwOrder},
    KeywordRow{"OUTER", Keyword::kwOuter},
    KeywordRow{"PARAMETERS", Keyword::kwParameters},
    KeywordRow{"PERCENT", Keyword::kwPercent},
    KeywordRow{"PIVOT", Keyword::kwPivot},
    KeywordRow{"PRIMARY", Keyword::kwPrimary},
    KeywordRow{"PROCEDURE", Keyword::kwProcedure},
    KeywordRow{"REFERENCES", Keyword::kwReferences},
    KeywordRow{"RIGHT", Keyword::kwRight},
    KeywordRow{"SELECT", Keyword::kwSelect},
    KeywordRow{"SET", Keyword::kwSet},
    KeywordRow{"SOME", Keyword::kwSome},
    KeywordRow{"TABLE", Keyword::kwTable},
    KeywordRow{"TOP", Keyword::kwTop},
    KeywordRow{"TRANSFORM", Keyword::kwTransform},
    KeywordRow{"TRUE", Keyword::kwTrue},
    KeywordRow{"UNION", Keyword::kwUnion},
    KeywordRow{"UNIQUE", Keyword::kwUnique},
    KeywordRow{"UPDATE", Keyword::kwUpdate},
    KeywordRow{"VALUES", Keyword::kwValues},
    KeywordRow{"VIEW", Keyword::kwView},
    KeywordRow{"WHERE", Keyword::kwWhere},
    KeywordRow{"WITH", Keyword::kwWith},
    KeywordRow{"XOR", Keyword::kwXor},
};
constexpr std::size_t kLongestKeyword = 11;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Keywords are found through an open-addressing hash table of their rows
// built at compile time: a word costs one hash and, as a rule, one
// comparison, where a search of the sorted rows took six.
constexpr std::size_t kKeywordSlots = 256;  // a power of two, four times the keywords
constexpr std::uint8_t kEmptySlot = 0xff;

constexpr std::size_t KeywordSlot(std::string_view upper) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : upper) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash & (kKeywordSlots - 1);
}

constexpr std::array<std::uint8_t, kKeywordSlots> kKeywordTable = [] {
  std::array<std::uint8_t, kKeywordSlots> table{};
  for (std::uint8_t& slot : table) slot = kEmptySlot;
  for (std::size_t row = 0; row < kKeywords.size(); ++row) {
    std::size_t slot = KeywordSlot(kKeywords[row].text);
    while (table[slot] != kEmptySlot) slot = (slot + 1) & (kKeywordSlots - 1);
    table[slot] = static_cast<std::uint8_t>(row);
  }
  return table;
}();

Keyword LookUpKeyword(std::string_view word) {
  if (word.size() > kLongestKeyword) return Keyword::kwNone;
  std::array<char, kLongestKeyword> upper{};
  for (std::size_t i = 0; i < word.size(); ++i) upper[i] = UpperAscii(word[i]);
  std::string_view key(upper.data(), word.size());
  for (std::size_t slot = KeywordSlot(key); kKeywordTable[slot] != kEmptySlot;
       slot = (slot + 1) & (kKeywordSlots - 1)) {
    const KeywordRow& row = kKeywords[kKeywordTable[slot]];
    if (row.text == key) return row.keyword;
  }
  return Keyword::kwNone;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The classes of the characters that the loops over a token ask about,
// looked up in a table: the shape of a statement (LexShape) is read for
// every statement of a script.
enum CharClass : std::uint8_t { kStartsWord = 1, kContinuesWord = 2, kBlank = 4 };
constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    std::uint8_t classes = 0;
    if (IsLetter(c) || c == '_' || IsHighByte(c)) classes |= kStartsWord | kContinuesWord;
    if (IsDigit(c)) classes |= kContinuesWord;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
      classes |= kBlank;
    table[static_cast<std::size_t>(code)] = classes;
  }
  return table;
}();
bool HasClass(char c, CharClass charClass) {
  return (kCharClasses[static_cast<unsigned char>(c)] & charClass) != 0;
}
bool StartsWord(char c) { return HasClass(c, kStartsWord); }
bool ContinuesWord(char c) { return HasClass(c, kContinuesWord); }

bool IsNameToken(SqlTokenKind kind) {
  return kind == SqlTokenKind::wordT || kind == SqlTokenKind::bracketNameT ||
         kind == SqlTokenKind::graveNameT;
}

bool IsShapeLiteral(SqlTokenKind kind) {
  return kind == SqlTokenKind::integerT || kind == SqlTokenKind::realT ||
         kind == SqlTokenKind::stringT || kind == SqlTokenKind::dateT;
}

bool IsSign(SqlTokenKind kind) {
  return kind == SqlTokenKind::minusT || kind == SqlTokenKind::plusT;
}

// Stands in a shape's key for a literal, followed by its kind. Any byte
// would do: the text between two literals, tokens whole, is the same in two
// texts of one key, and so are the kinds of their literals.
constexpr char kLiteralMark = '\0';

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text), size_(text.size()) {}

  std::vector<SqlToken> Run() {
    std::vector<SqlToken> tokens;
    tokens.reserve(size_ / 8 + 16);  // a token every few bytes; grows when there are more
    while (AtToken()) {
      bool afterName = !tokens.empty() && (IsNameToken(tokens.back().kind) ||
                                           tokens.back().kind == SqlTokenKind::rightpT);
      tokens.push_back(Next(afterName));
    }
    tokens.push_back(Make(SqlTokenKind::endT, i_));
    return tokens;
  }

  // The same tokens as Run, into a shape. A word's keyword is not looked
  // up: its text, which is in the key, tells it.
  void Shape(StatementShape& shape) {
    shape.key.clear();
    shape.literals.clear();
    shape.signs.clear();
    shape.afterName.clear();
    lookUpKeywords_ = false;
    std::size_t copied = 0;  // the text before this is in the key
    SqlToken previous = Make(SqlTokenKind::endT, 0);
    SqlTokenKind beforePrevious = SqlTokenKind::endT;
    while (AtToken()) {
      const bool afterName = IsNameToken(previous.kind) || previous.kind == SqlTokenKind::rightpT;
      SqlToken token = Next(afterName);
      if (IsShapeLiteral(token.kind)) {
        const bool sign = IsSign(previous.kind) && (beforePrevious == SqlTokenKind::leftpT ||
                                                    beforePrevious == SqlTokenKind::commaT);
        shape.literals.push_back(token);
        shape.signs.push_back(sign ? previous.offset : -1);
        shape.afterName.push_back(afterName);
        shape.key.append(text_.substr(copied, static_cast<std::size_t>(token.offset) - copied));
        shape.key.push_back(kLiteralMark);
        shape.key.push_back(static_cast<char>(token.kind));
        copied = i_;
      }
      beforePrevious = previous.kind;
      previous = token;
    }
    shape.key.append(text_.substr(copied, i_ - copied));
    shape.wholeText = i_ >= size_;
  }

  // The token that begins at `at` (no blank, within the text), after a
  // token that `afterName` tells of.
  SqlToken TokenAt(std::size_t at, bool afterName) {
    i_ = at;
    lookUpKeywords_ = false;
    return Next(afterName);
  }

 private:
  // Skips blanks; false at the end of the text or of the tokens (a --
  // comment).
  bool AtToken() {
    while (i_ < size_ && IsBlank(text_[i_])) ++i_;
    return i_ < size_ && !IsCommentStart();
  }
  bool IsCommentStart() const { return text_[i_] == '-' && i_ + 1 < size_ && text_[i_ + 1] == '-'; }
  char At(std::size_t i) const { return i < size_ ? text_[i] : '\0'; }

  SqlToken Make(SqlTokenKind kind, std::size_t start) const {
    SqlToken token;
    token.kind = kind;
    token.offset = static_cast<int>(start);
    token.length = static_cast<int>(i_ - start);
    return token;
  }

  // Inlined into the loops of Run and Shape: a call for every token cost a
  // quarter of reading a statement's shape.
  [[gnu::always_inline]] SqlToken Next(bool afterName) {
    std::size_t start = i_;
    char c = text_[i_];
    if (StartsWord(c)) return Word(start);
    if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)) && !afterName)) return Number(start);
    switch (c) {
      case '"':
      case '\'':
        return Quoted(start, c, SqlTokenKind::stringT, SqlTokenKind::openStringT);
      case '#':
        return Quoted(start, '#', SqlTokenKind::dateT, SqlTokenKind::openDateT);
      case '[':
        return Quoted(start, ']', SqlTokenKind::bracketNameT, SqlTokenKind::openNameT);
      case '`':
        return Quoted(start, '`', SqlTokenKind::graveNameT, SqlTokenKind::openNameT);
      case '{':
        return Guid(start);
      case '@':
        // @@IDENTITY and Jet's other @@ names are words.
        if (At(i_ + 1) == '@' && StartsWord(At(i_ + 2))) {
          i_ += 2;
          return Word(start);
        }
        ++i_;
        return Make(SqlTokenKind::badCharT, start);
      case '<':
        ++i_;
        if (At(i_) == '>') return Two(start, SqlTokenKind::notEqualT);
        if (At(i_) == '=') return Two(start, SqlTokenKind::lessEqualT);
        return Make(SqlTokenKind::lessT, start);
      case '>':
        ++i_;
        if (At(i_) == '=') return Two(start, SqlTokenKind::greaterEqualT);
        return Make(SqlTokenKind::greaterT, start);
      default:
        ++i_;
        return Make(SingleCharKind(c), start);
    }
  }

  SqlToken Two(std::size_t start, SqlTokenKind kind) {
    ++i_;
    return Make(kind, start);
  }

  static SqlTokenKind SingleCharKind(char c) {
    switch (c) {
      case ',':
        return SqlTokenKind::commaT;
      case '(':
        return SqlTokenKind::leftpT;
      case ')':
        return SqlTokenKind::rightpT;
      case '.':
        return SqlTokenKind::dotT;
      case '!':
        return SqlTokenKind::bangT;
      case '*':
        return SqlTokenKind::starT;
      case '+':
        return SqlTokenKind::plusT;
      case '-':
        return SqlTokenKind::minusT;
      case '/':
        return SqlTokenKind::slashT;
      case '\\':
        return SqlTokenKind::backslashT;
      case '^':
        return SqlTokenKind::caretT;
      case '&':
        return SqlTokenKind::ampT;
      case '=':
        return SqlTokenKind::equalT;
      case ';':
        return SqlTokenKind::semicolonT;
      default:
        return SqlTokenKind::badCharT;
    }
  }

  SqlToken Word(std::size_t start) {
    while (i_ < size_ && ContinuesWord(text_[i_])) ++i_;
    if (At(i_) == '$') ++i_;  // Left$, Mid$: the text forms of Jet's functions
    SqlToken token = Make(SqlTokenKind::wordT, start);
    if (lookUpKeywords_) token.keyword = LookUpKeyword(text_.substr(start, i_ - start));
    return token;
  }

  // digits [. digits] [E [+|-] digits], or . digits
  SqlToken Number(std::size_t start) {
    SqlTokenKind kind = SqlTokenKind::integerT;
    while (i_ < size_ && IsDigit(text_[i_])) ++i_;
    if (At(i_) == '.') {
      kind = SqlTokenKind::realT;
      ++i_;
      while (i_ < size_ && IsDigit(text_[i_])) ++i_;
    }
    char e = At(i_);
    if (e == 'e' || e == 'E') {
      std::size_t digits = i_ + 1;
      if (At(digits) == '+' || At(digits) == '-') ++digits;
      if (IsDigit(At(digits))) {
        kind = SqlTokenKind::realT;
        i_ = digits;
        while (i_ < size_ && IsDigit(text_[i_])) ++i_;
      }
    }
    return Make(kind, start);
  }

  // A span from an opening character to its closer. A string's doubled quote
  // stands for one quote and does not close it.
  SqlToken Quoted(std::size_t start, char closer, SqlTokenKind closed, SqlTokenKind open) {
    bool isString = closed == SqlTokenKind::stringT;
    ++i_;
    while (i_ < size_) {
      if (text_[i_] == closer) {
        if (isString && At(i_ + 1) == closer) {
          i_ += 2;
          continue;
        }
        ++i_;
        return Make(closed, start);
      }
      ++i_;
    }
    return Make(open, start);
  }

  // {guid {...}}: the parser checks what stands between the braces.
  SqlToken Guid(std::size_t start) {
    std::size_t close = text_.find("}}", start);
    if (close == std::string_view::npos) {
      ++i_;
      return Make(SqlTokenKind::badCharT, start);
    }
    i_ = close + 2;
    return Make(SqlTokenKind::guidT, start);
  }

  std::string_view text_;
  std::size_t size_;
  std::size_t i_ = 0;
  bool lookUpKeywords_ = true;
};

}  // namespace

bool IsBlank(char c) { return HasClass(c, kBlank); }

bool IsReserved(Keyword keyword) {
  switch (keyword) {
    case Keyword::kwNone:
    case Keyword::kwAsc:
    case Keyword::kwDesc:
    case Keyword::kwDisallow:
    case Keyword::kwIgnore:
    case Keyword::kwIndex:
    case Keyword::kwKey:
    case Keyword::kwParameters:
    case Keyword::kwPercent:
    case Keyword::kwProcedure:
    case Keyword::kwTable:
    case Keyword::kwTop:
    case Keyword::kwView:
    case Keyword::kwForeign:
    case Keyword::kwPrimary:
    case Keyword::kwReferences:
    case Keyword::kwConstraint:
    case Keyword::kwUnique:
      return false;
    default:
      return true;
  }
}

bool IsWordText(std::string_view text) {
  if (text.size() > 2 && text[0] == '@' && text[1] == '@') text.remove_prefix(2);
  if (text.empty() || !StartsWord(text.front())) return false;
  if (text.back() == '$') text.remove_suffix(1);
  for (char c : text) {
    if (!ContinuesWord(c)) return false;
  }
  return true;
}

Keyword KeywordOf(std::string_view word) { return LookUpKeyword(word); }

bool WordIs(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(word[i]) != upper[i]) return false;
  }
  return true;
}

std::vector<SqlToken> LexSql(std::string_view text) { return Scanner(text).Run(); }

bool LexShape(std::string_view text, StatementShape& shape) {
  if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) return false;
  Scanner(text).Shape(shape);
  return true;
}

// The text before a literal is the same as before the literal of `shape`,
// so every token in it is the same too, and the lexer comes to the literal
// as it came to that one: after a name or not alike. A literal of the same
// kind there, and the same text after the last, make the same key.
bool MatchShape(std::string_view text, const StatementShape& shape, StatementShape& matched) {
  if (!shape.wholeText || text.size() > static_cast<std::size_t>(INT_MAX / 2)) return false;
  matched.literals.clear();
  matched.signs.clear();
  const std::string_view key = shape.key;
  Scanner scanner(text);
  std::size_t at = 0;        // in text
  std::size_t keyAt = 0;     // in key
  std::size_t shapeEnd = 0;  // in the text of the shape: after its last literal so far
  for (std::size_t i = 0; i < shape.literals.size(); ++i) {
    const SqlToken& literal = shape.literals[i];
    const std::size_t before = static_cast<std::size_t>(literal.offset) - shapeEnd;
    if (text.size() - at <= before || text.substr(at, before) != key.substr(keyAt, before)) {
      return false;
    }
    at += before;
    keyAt += before + 2;  // the mark and the kind
    SqlToken token = scanner.TokenAt(at, shape.afterName[i]);
    if (token.kind != literal.kind) return false;
    matched.literals.push_back(token);
    const int sign = shape.signs[i];
    matched.signs.push_back(sign < 0 ? -1 : token.offset - (literal.offset - sign));
    at += static_cast<std::size_t>(token.length);
    shapeEnd = static_cast<std::size_t>(literal.offset) + static_cast<std::size_t>(literal.length);
  }
  return text.substr(at) == key.substr(keyAt);
}

}  // namespace engine::sql
