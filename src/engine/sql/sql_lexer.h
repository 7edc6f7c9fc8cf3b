// The Jet SQL lexer: statement text to a vector of tokens.
//
// A token is a kind, a keyword (for words) and a span of the text; the text
// must outlive the tokens. Words that are keywords keep their kind wordT and
// carry the keyword, so that the parser may still take a keyword as a name
// where the grammar leaves no doubt (a field named Date or Value). Data type
// names are not keywords here: CREATE TABLE matches them by their text.
//
// The lexer never fails: a string, date or bracketed name that is not closed
// and a character that starts no token come back as their own kinds, and the
// parser reports them where it meets them. Outside strings, names and dates,
// -- ends the text (a comment to its end).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sql {

enum class SqlTokenKind : std::uint8_t {
  wordT,          // a plain name or keyword: letters, digits, _, bytes >= 128, may end in $;
                  // also @@ and such a name (@@IDENTITY)
  bracketNameT,   // [name]: the span includes the brackets
  graveNameT,     // `name`: the span includes the grave accents
  integerT,       // digits
  realT,          // digits with a point or an exponent
  stringT,        // "text" or 'text': the span includes the quotes
  dateT,          // #...#: the span includes the hashes
  guidT,          // {guid {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}}
  commaT,         // ,
  leftpT,         // (
  rightpT,        // )
  dotT,           // .
  bangT,          // ! (Jet's other qualifier separator: Orders!OrderID)
  starT,          // *
  plusT,          // +
  minusT,         // -
  slashT,         // /
  backslashT,     // backslash
  caretT,         // ^
  ampT,           // &
  equalT,         // =
  notEqualT,      // <>
  lessT,          // <
  greaterT,       // >
  lessEqualT,     // <=
  greaterEqualT,  // >=
  semicolonT,     // ;
  openStringT,    // a string without its closing quote: runs to the end of the text
  openDateT,      // a # without its closing #
  openNameT,      // a [ or ` without its closing bracket or accent
  badCharT,       // one character that starts no token
  endT,           // the end of the text (or the start of a -- comment)
};

// Words the grammar gives a meaning. kwNone for any other word.
enum class Keyword : std::uint8_t {
  kwNone,
  kwAll,
  kwAnd,
  kwAny,
  kwAs,
  kwAsc,
  kwBetween,
  kwBy,
  kwConstraint,
  kwCreate,
  kwDelete,
  kwDesc,
  kwDisallow,
  kwDistinct,
  kwDistinctRow,
  kwDrop,
  kwEqv,
  kwExists,
  kwFalse,
  kwForeign,
  kwFrom,
  kwGroup,
  kwHaving,
  kwIgnore,
  kwImp,
  kwIn,
  kwIndex,
  kwInner,
  kwInsert,
  kwInto,
  kwIs,
  kwJoin,
  kwKey,
  kwLeft,
  kwLike,
  kwMod,
  kwNot,
  kwNull,
  kwOn,
  kwOr,
  kwOrder,
  kwOuter,
  kwParameters,
  kwPercent,
  kwPivot,
  kwPrimary,
  kwProcedure,
  kwReferences,
  kwRight,
  kwSelect,
  kwSet,
  kwSome,
  kwTable,
  kwTop,
  kwTransform,
  kwTrue,
  kwUnion,
  kwUnique,
  kwUpdate,
  kwValues,
  kwView,
  kwWhere,
  kwWith,
  kwXor,
};

struct SqlToken {
  SqlTokenKind kind = SqlTokenKind::endT;
  Keyword keyword = Keyword::kwNone;  // wordT only
  int offset = 0;                     // byte offset of the token in the text
  int length = 0;                     // bytes
};

// A reserved keyword ends or joins expressions and clauses, so it is never
// read as a plain name (Date and Value are keywords of no kind here; AND,
// FROM and LEFT are reserved). A reserved word in brackets is a name.
bool IsReserved(Keyword keyword);

// True when `text` lexes as exactly one word (wordT): a letter, _ or a byte
// from 0x80 up, then those or digits, and perhaps a final $; or such a word
// after @@ (@@IDENTITY).
bool IsWordText(std::string_view text);
// The keyword a word stands for, without regard to case; kwNone for a word
// that is no keyword.
Keyword KeywordOf(std::string_view word);
// True for the characters the lexer skips between tokens.
bool IsBlank(char c);
// True when `word` is `upper` (ASCII upper case) in any letter case.
bool WordIs(std::string_view word, std::string_view upper);

// The tokens of text, ending with one endT token whose offset is where the
// text (or its -- comment) ends. Texts longer than INT_MAX bytes are not
// supported; the parser refuses them before lexing.
std::vector<SqlToken> LexSql(std::string_view text);

// A statement's tokens with the values of its literals left out: two texts
// of one shape lex to the same tokens but for the text of their number,
// string and date literals, so that they parse alike but for those values.
struct StatementShape {
  // The text with each literal's span replaced by a mark and its kind, up
  // to its end or its -- comment: for use as a key, not as text.
  std::string key;
  // The number (integerT, realT), string and date tokens, in text order.
  std::vector<SqlToken> literals;
  // The offset of the sign token that stands right before each literal
  // after a '(' or a ',' (where it can only be a sign), or -1.
  std::vector<int> signs;
  // Whether each literal follows a name or a ')', as the lexer tells a
  // point before digits (a.5) from a number (.5).
  std::vector<bool> afterName;
  // The key runs to the end of the text (no -- comment cut it short).
  bool wholeText = false;
};

// Lexes `text` into `shape` (its storage reused), as LexSql would; false
// for a text too long to lex.
bool LexShape(std::string_view text, StatementShape& shape);

// True when `text` has the key of `shape` (which LexShape made), found
// without making the key: the text between the literals is the same, and
// the lexer reads a literal of the same kind at each place. Then
// `matched.literals` and `matched.signs` hold those of `text`, as LexShape
// would make them (its key is left as it was). False when `text` is
// otherwise, or when `shape` is not wholeText: LexShape then tells.
bool MatchShape(std::string_view text, const StatementShape& shape, StatementShape& matched);

}  // namespace engine::sql
