/*
 * Checks the SQL lexer in two ways. Fixed tables compare a printed form of the tokens LexSql
 * returns with hand-written strings and pin down the keyword numbering. Seeded random texts then
 * check the faster paths against the slower ones: LexShape must agree with LexSql, and MatchShape
 * must agree with LexShape. The random tests also count how often the interesting case came up, so
 * they cannot pass by never meeting it.
 */
#include "engine/sql/sql_lexer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine::sql {
namespace {

// Operators and punctuation fall to the default and print as "op", so only the text after the
// colon tells them apart in an expected string. A kind added to the enumeration without a case
// here prints as "op" too.
std::string KindName(SqlTokenKind kind) {
  switch (kind) {
    case SqlTokenKind::wordT:
      return "word";
    case SqlTokenKind::bracketNameT:
      return "bracket";
    case SqlTokenKind::graveNameT:
      return "grave";
    case SqlTokenKind::integerT:
      return "int";
    case SqlTokenKind::realT:
      return "real";
    case SqlTokenKind::stringT:
      return "string";
    case SqlTokenKind::dateT:
      return "date";
    case SqlTokenKind::guidT:
      return "guid";
    case SqlTokenKind::openStringT:
      return "openString";
    case SqlTokenKind::openDateT:
      return "openDate";
    case SqlTokenKind::openNameT:
      return "openName";
    case SqlTokenKind::badCharT:
      return "bad";
    case SqlTokenKind::endT:
      return "end";
    default:
      return "op";
  }
}

// Each token as kind:text, keywords marked with !, joined by blanks.
std::string Render(std::string_view text) {
  std::string out;
  for (const SqlToken& token : LexSql(text)) {
    if (!out.empty()) out += ' ';
    out += KindName(token.kind);
    if (token.keyword != Keyword::kwNone) out += '!';
    // The end token prints as a bare "end", so its offset goes unchecked by the table;
    // EndTokenMarksWhereTheCommentBegins looks at that.
    if (token.kind != SqlTokenKind::endT) {
      out += ':';
      out += text.substr(static_cast<std::size_t>(token.offset),
                         static_cast<std::size_t>(token.length));
    }
  }
  return out;
}

// The rows pin the edges between tokens. An exponent needs digits: "1e x" gives int 1 and word e,
// while "1e3" is one real. A point right after a word is an operator, so "t.5" ends in int 5
// although ".5" alone is a real. A doubled quote stays inside its string, "--" inside quotes
// starts no comment, and an unclosed string, date or bracket name runs to the end of the text.
TEST(SqlLexerTest, TokensOfTexts) {
  struct Case {
    std::string_view text;
    std::string_view tokens;
  } cases[] = {
      {"", "end"},
      {"   ", "end"},
      {"select Selected Date", "word!:select word:Selected word:Date end"},
      {"t.a [x y].`b`", "word:t op:. word:a bracket:[x y] op:. grave:`b` end"},
      {"1 2.5 .5 1. 1e3 1E+2 1e x",
       "int:1 real:2.5 real:.5 real:1. real:1e3 real:1E+2 int:1 word:e word:x end"},
      {"t.5", "word:t op:. int:5 end"},
      {R"("a""b" 'it''s' "" '')", R"(string:"a""b" string:'it''s' string:"" string:'' end)"},
      {"<> <= >= < > = & \\ ^", "op:<> op:<= op:>= op:< op:> op:= op:& op:\\ op:^ end"},
      {"a -- b \"c", "word:a end"},
      {"\"a -- b\" -1", "string:\"a -- b\" op:- int:1 end"},
      {"#1/2/2000# Left$(", "date:#1/2/2000# word:Left$ op:( end"},
      {"{guid {0}} {x", "guid:{guid {0}} bad:{ word:x end"},
      {"\"open", "openString:\"open end"},
      {"#1/2", "openDate:#1/2 end"},
      {"[abc `d", "openName:[abc `d end"},
      {"a ? b", "word:a bad:? word:b end"},
      {"@@IDENTITY+1 @x @@ @@1",
       "word:@@IDENTITY op:+ int:1 bad:@ word:x bad:@ bad:@ bad:@ bad:@ int:1 end"},
      {"caf\xC3\xA9 x", "word:caf\xC3\xA9 word:x end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Render(c.text), c.tokens);
  }
}

// Every keyword in any letter case, in the order of the Keyword enumeration,
// and words that only look like keywords.
TEST(SqlLexerTest, EveryKeywordAndNoOtherWord) {
  // The order must follow the enumeration, since the loop below derives the expected value from
  // the position: ALL at index 0 must have value 1, AND at index 1 value 2. A new keyword has to
  // go into both at the same place.
  constexpr std::string_view kAll =
      "ALL AND ANY AS ASC BETWEEN BY CONSTRAINT CREATE DELETE DESC DISALLOW DISTINCT DISTINCTROW "
      "DROP EQV EXISTS FALSE FOREIGN FROM GROUP HAVING IGNORE IMP IN INDEX INNER INSERT INTO IS "
      "JOIN KEY LEFT LIKE MOD NOT NULL ON OR ORDER OUTER PARAMETERS PERCENT PIVOT PRIMARY "
      "PROCEDURE REFERENCES RIGHT SELECT SET SOME TABLE TOP TRANSFORM TRUE UNION UNIQUE UPDATE "
      "VALUES VIEW WHERE WITH XOR";
  std::string lower(kAll);
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view text : {kAll, std::string_view(lower)}) {
    std::vector<SqlToken> tokens = LexSql(text);
    // One token per keyword plus the end token. A keyword put before kwXor in the enumeration but
    // not in the list raises kwXor and fails here.
    ASSERT_EQ(tokens.size(), static_cast<std::size_t>(Keyword::kwXor) + 1);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      SCOPED_TRACE(text.substr(static_cast<std::size_t>(tokens[i].offset),
                               static_cast<std::size_t>(tokens[i].length)));
      EXPECT_EQ(tokens[i].keyword, static_cast<Keyword>(i + 1));
    }
  }
  EXPECT_EQ(KeywordOf("sElEcT"), Keyword::kwSelect);
  // Near misses: prefixes of keywords, keywords with one character too many (a letter, digit or
  // underscore), and words with no keyword close by.
  for (std::string_view word : {"A", "AL", "ALLS", "ASCX", "XO", "XORS", "DISTINCTROWS", "SELECT1",
                                "INSERT_", "Z", "_", "bench", "PARAMETERSX", "caf\xC3\xA9"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(KeywordOf(word), Keyword::kwNone);
  }
}

// The word takes offset 0 and the blanks 1 and 2, so the end token stands at 3, where "--" starts,
// and not at 10, the length of the text.
TEST(SqlLexerTest, EndTokenMarksWhereTheCommentBegins) {
  std::vector<SqlToken> tokens = LexSql("a  -- note");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].kind, SqlTokenKind::endT);
  EXPECT_EQ(tokens[1].offset, 3);
}

// Texts made of pieces that lex in many ways next to each other.
std::string RandomText(std::mt19937& random) {
  // Pieces are joined with no separator, so neighbours can merge into one token or split: "9e+"
  // before "5" makes a real, but before "(" it leaves an integer, a word and an operator. Lone
  // quotes, "#" and "[" swallow what follows them.
  static const std::vector<std::string> kPieces = {
      "a",  "x1", "1",  "23", ".", "5", "e",        "E",      "+",       "-",  " ",    "(",
      ")",  ",",  "\"", "'",  "#", "[", "]",        "`",      "{guid {", "}}", "@@",   "$",
      "--", "\n", ";",  "<",  ">", "=", "\xC3\xA9", "VALUES", "9e+",     "7.", "\"\"", "''"};
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t n = std::uniform_int_distribution<std::size_t>(1, 16)(random); n > 0; --n) {
    text += kPieces[piece(random)];
  }
  return text;
}

// Guids and unclosed strings or dates do not count, so RenderWithoutLiterals keeps their text and
// two texts of one key must agree on it.
bool IsLiteral(SqlTokenKind kind) {
  return kind == SqlTokenKind::integerT || kind == SqlTokenKind::realT ||
         kind == SqlTokenKind::stringT || kind == SqlTokenKind::dateT;
}

// The lexer's tokens with the text of each literal left out.
std::string RenderWithoutLiterals(std::string_view text) {
  std::string out;
  for (const SqlToken& token : LexSql(text)) {
    out += KindName(token.kind) + (token.keyword != Keyword::kwNone ? "!" : "") + ":";
    // The kind is still printed for a literal, so "a=1" and "a=2" render alike while "a=2.5" does
    // not, and must therefore have another key.
    if (!IsLiteral(token.kind)) {
      out += text.substr(static_cast<std::size_t>(token.offset),
                         static_cast<std::size_t>(token.length));
    }
    out += ' ';
  }
  return out;
}

// A shape's literals are the lexer's, with the sign that stands before one
// after a '(' or a ','; and two texts of one key lex alike but for the text
// of their literals.
TEST(SqlLexerTest, ShapesAgreeWithTheLexer) {
  std::mt19937 random(16);
  std::map<std::string, std::pair<std::string, std::string>> seen;  // key: text, its tokens
  // Reused for each text, so LexShape has to replace the earlier contents; leftover literals would
  // break the size check below.
  StatementShape shape;
  int sharedKeys = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = RandomText(random);
    SCOPED_TRACE(text);
    ASSERT_TRUE(LexShape(text, shape));
    std::vector<SqlToken> tokens = LexSql(text);
    std::vector<SqlToken> literals;
    std::vector<int> signs;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
      if (!IsLiteral(tokens[t].kind)) continue;
      literals.push_back(tokens[t]);
      // Needs two tokens before the literal. In "(-5" the minus at offset 1 follows a parenthesis
      // and is recorded as 1; in "a-5" it follows a word, and in "-5" nothing, so both record -1.
      // Signs keep one entry per literal.
      const bool sign = t >= 2 &&
                        (tokens[t - 1].kind == SqlTokenKind::minusT ||
                         tokens[t - 1].kind == SqlTokenKind::plusT) &&
                        (tokens[t - 2].kind == SqlTokenKind::leftpT ||
                         tokens[t - 2].kind == SqlTokenKind::commaT);
      signs.push_back(sign ? tokens[t - 1].offset : -1);
    }
    // Stops the test on a mismatch, because the loop below indexes both vectors by the same count.
    ASSERT_EQ(shape.literals.size(), literals.size());
    for (std::size_t l = 0; l < literals.size(); ++l) {
      EXPECT_EQ(shape.literals[l].kind, literals[l].kind);
      EXPECT_EQ(shape.literals[l].offset, literals[l].offset);
      EXPECT_EQ(shape.literals[l].length, literals[l].length);
    }
    EXPECT_EQ(shape.signs, signs);
    const std::string rendered = RenderWithoutLiterals(text);
    // emplace keeps the first text stored under a key, so later texts with that key are compared
    // with that one.
    auto [entry, added] = seen.emplace(shape.key, std::make_pair(text, rendered));
    if (added) continue;
    // The same text drawn twice proves nothing about keys, so only differing texts count.
    if (entry->second.first != text) ++sharedKeys;
    ASSERT_EQ(rendered, entry->second.second) << "the same key as " << entry->second.first;
  }
  EXPECT_GT(sharedKeys, 1000);  // texts of one shape were met
}

// Gives kind, offset and length, such as "int@2+1 ", so that two token lists compare as strings
// and a failure prints readably.
std::string Spans(const std::vector<SqlToken>& tokens) {
  std::string out;
  for (const SqlToken& token : tokens) {
    out += KindName(token.kind) + "@" + std::to_string(token.offset) + "+" +
           std::to_string(token.length) + " ";
  }
  return out;
}

// A text matches the shape of another exactly when LexShape gives both one
// key, and then with the literals and signs that LexShape finds: over texts
// whose literals were swapped for other texts, literals or not.
TEST(SqlLexerTest, MatchingAShapeAgreesWithItsKey) {
  // Some swaps are no single literal: "--" can comment out the rest, a lone quote can swallow it,
  // and "- 4" adds an operator. They produce the texts MatchShape has to refuse.
  static const std::vector<std::string> kSwaps = {
      "1",   "23",         ".5", "7.",         "1e5",   "2E-3", "9e", "\"x\"",
      "'y'", "\"a\"\"b\"", "''", "#1/2/2000#", "##",    "#",    "\"", "a",
      "1a",  "(",          "--", "- 4",        "1.2.3", "0x1",  "[b]"};
  std::mt19937 random(25);
  std::uniform_int_distribution<std::size_t> swap(0, kSwaps.size() - 1);
  StatementShape shape, other, matched;
  int matches = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = RandomText(random);
    ASSERT_TRUE(LexShape(text, shape));
    std::string swapped;
    std::size_t copied = 0;
    // Copies the text between literals unchanged and puts a random swap in place of each literal;
    // copied is the end of the last one replaced. For "a=5,b" with the swap "23" it appends "a="
    // and "23", sets copied to 3, and the tail ",b" completes "a=23,b".
    for (const SqlToken& literal : shape.literals) {
      const auto offset = static_cast<std::size_t>(literal.offset);
      swapped += text.substr(copied, offset - copied) + kSwaps[swap(random)];
      copied = offset + static_cast<std::size_t>(literal.length);
    }
    swapped += text.substr(copied);
    SCOPED_TRACE(text + "  /  " + swapped);
    ASSERT_TRUE(LexShape(swapped, other));
    const bool sameKey = other.key == shape.key;
    if (MatchShape(swapped, shape, matched)) {
      ++matches;
      ASSERT_TRUE(sameKey);
      EXPECT_EQ(Spans(matched.literals), Spans(other.literals));
      EXPECT_EQ(matched.signs, other.signs);
    } else {
      // A refusal despite equal keys is accepted when wholeText is false for either shape; with
      // both set, the keys must differ. A match has no such exception and requires equal keys.
      EXPECT_FALSE(sameKey && shape.wholeText && other.wholeText);
    }
  }
  EXPECT_GT(matches, 5000);
}

}  // namespace
}  // namespace engine::sql
