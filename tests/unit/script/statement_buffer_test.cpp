#include "script/statement_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Feeds `input` and renders what came out: each completed statement as
// [text], each "Too long command" as !, and the final state when a
// statement or comment is still open. `inRuns` feeds as the runner does,
// the plain characters through FeedPlain and each other one through Feed.
std::string Cut(const std::string& input, bool inRuns, CutRule rule) {
  StatementBuffer buffer(rule);
  std::string out;
  std::string_view rest = input;
  while (!rest.empty()) {
    if (inRuns) rest.remove_prefix(buffer.FeedPlain(rest));
    if (rest.empty()) break;
    try {
      if (buffer.Feed(rest.front())) {
        out += "[" + std::string(buffer.Text(), buffer.TextLength()) + "]";
      }
    } catch (const StatementTooLong& error) {
      EXPECT_STREQ(error.what(), "Too long command");
      out += "!";
    }
    rest.remove_prefix(1);
  }
  if (buffer.InComment()) out += " (in comment)";
  return out;
}

// The same output either way.
std::string Cut(const std::string& input, CutRule rule = CutRule::plain) {
  const std::string byCharacter = Cut(input, false, rule);
  EXPECT_EQ(Cut(input, true, rule), byCharacter);
  return byCharacter;
}

TEST(StatementBufferTest, CutsFoldsAndRemovesComments) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {";", "[]"},
      {"SELECT * FROM t;", "[SELECT * FROM t]"},
      {" a;", "[ a]"},
      {"a; b;c;", "[a][ b][c]"},
      {"a  \t\n\r\v\f b;", "[a b]"},
      {"\"x   y\";", "[\"x y\"]"},
      {"x/*c*/y;", "[xy]"},
      {"x /*c*/ y;", "[x  y]"},
      {"/* first */ x;", "[ x]"},
      {"a /*x**/b;", "[a b]"},
      {"a/**/;", "[a]"},
      {"a/b;a//b;a/;", "[a/b][a//b][a/]"},
      {"a*b;", "[a*b]"},
      {"-- not special here;", "[-- not special here]"},
      {"\"a;b\";", "[\"a][b\"]"},
      {"\"/*\"; x */ y;", "[\" y]"},
      {"/* ; */;", "[]"},
      {"a /* never closed ; b;", " (in comment)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Cut(c.input), c.output);
  }
}

// Under -j: ';' and the comment markers count only outside strings and
// bracketed or grave-quoted names, which keep their white space; "--"
// comments end at the line end; a PARAMETERS declaration keeps its ';'.
TEST(StatementBufferTest, JetSqlCutsOutsideLiterals) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"SELECT 'a;b' FROM t;", "[SELECT 'a;b' FROM t]"},
      {"SELECT \"a;b\", 'it''s; ok';", "[SELECT \"a;b\", 'it''s; ok']"},
      {"SELECT '/* x */' & \"--y\";", "[SELECT '/* x */' & \"--y\"]"},
      {"SELECT [a;b], `c;d` FROM [t /* ; */];", "[SELECT [a;b], `c;d` FROM [t /* ; */]]"},
      {"SELECT 'x   y',\t[a  b];", "[SELECT 'x   y', [a  b]]"},
      {"SELECT 'line\nnext';", "[SELECT 'line\nnext']"},
      {"  a  ;\n b;", "[a ][b]"},
      {"a -- c; d\nb;", "[a b]"},
      {"a--c\nb;", "[a b]"},
      {"-- c;\na;", "[a]"},
      {"a-b - c;", "[a-b - c]"},
      {"/* x; */ a /* y */ b/**/c;", "[a b c]"},
      {"a/b;", "[a/b]"},
      {"PARAMETERS p Long; SELECT p;", "[PARAMETERS p Long; SELECT p]"},
      {"parameters [p q] Text(5), r Long;\nDELETE FROM t WHERE a = r; x;",
       "[parameters [p q] Text(5), r Long; DELETE FROM t WHERE a = r][x]"},
      {"SELECT Parameters FROM t; x;", "[SELECT Parameters FROM t][x]"},
      {"CREATE PROCEDURE p AS PARAMETERS a Long; SELECT a; x;",
       "[CREATE PROCEDURE p AS PARAMETERS a Long; SELECT a][x]"},
      {"create proc [p q] as parameters a Long; SELECT a;",
       "[create proc [p q] as parameters a Long; SELECT a]"},
      {"CREATE PROCEDURE p AS SELECT 1; x;", "[CREATE PROCEDURE p AS SELECT 1][x]"},
      {"CREATE TABLE t (a LONG); PARAMETERS;", "[CREATE TABLE t (a LONG)][PARAMETERS]"},
      {"ParametersX; y;", "[ParametersX][y]"},
      {"'never closed; x;", ""},
      {"a /* never closed ; b;", " (in comment)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Cut(c.input, CutRule::jetSql), c.output);
  }
}

// The storage's end falls inside a run of stored characters, on a blank or
// on folded white space: fed in runs or one by one, the same cut.
TEST(StatementBufferTest, StatementsHoldTheStoragesLength) {
  const std::string longest(StatementBuffer::kMaxText, 'x');
  const std::string shorter(StatementBuffer::kMaxText - 1, 'x');
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {longest + ";", "[" + longest + "]"},
      {longest + "y;z;", "![z]"},
      {longest + "  \t;z;", "![z]"},
      {shorter + " ;", "[" + shorter + " ]"},
      {shorter + "  \n  ;", "[" + shorter + " ]"},
      {shorter + " y;z;", "![z]"},
      {shorter + "yz /* ; */ w;a b;", "![a b]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.substr(c.input.size() - 12));
    EXPECT_EQ(Cut(c.input), c.output);
  }
}

TEST(StatementBufferTest, JetSqlStatementsHoldJetsOwnLength) {
  std::string longest(StatementBuffer::kJetMaxText, 'x');
  EXPECT_EQ(Cut(longest + ";", CutRule::jetSql), "[" + longest + "]");
  EXPECT_EQ(Cut(longest + "y;z;", CutRule::jetSql), "![z]");
  // Discarding still finds the statement's own ';', outside its strings.
  EXPECT_EQ(Cut(longest + "y ';'; z;", CutRule::jetSql), "![z]");
}

TEST(StatementBufferTest, JetSqlKnowsWhenALineIsInsideALiteral) {
  StatementBuffer buffer(CutRule::jetSql);
  for (char ch : std::string("INSERT INTO t VALUES ('a\n")) buffer.Feed(ch);
  EXPECT_TRUE(buffer.InLiteral());
  for (char ch : std::string("b', [x\n")) buffer.Feed(ch);
  EXPECT_TRUE(buffer.InLiteral());
  for (char ch : std::string("y]")) buffer.Feed(ch);
  EXPECT_FALSE(buffer.InLiteral());
  EXPECT_STREQ(buffer.PendingText(), "INSERT INTO t VALUES ('a\nb', [x\ny]");
}

TEST(StatementBufferTest, KeepsNulCharactersInTheTextLength) {
  StatementBuffer buffer;
  for (char ch : std::string("a\0b", 3)) EXPECT_FALSE(buffer.Feed(ch));
  ASSERT_TRUE(buffer.Feed(';'));
  EXPECT_EQ(buffer.TextLength(), 3u);
  EXPECT_STREQ(buffer.Text(), "a");
}

TEST(StatementBufferTest, AStatementOf4998CharactersIsTheLongest) {
  std::string longest(4998, 'x');
  EXPECT_EQ(Cut(longest + ";"), "[" + longest + "]");
  // One more character: refused when its ';' needs the last place.
  EXPECT_EQ(Cut(longest + "y;z;"), "![z]");
}

TEST(StatementBufferTest, AfterTooLongCommandDiscardsUpToTheStatementsSemicolon) {
  std::string overlong(6000, 'x');
  // Reported once; a ';' inside a comment does not end the discarding.
  EXPECT_EQ(Cut(overlong + " more /* ; */ text; next;"), "![ next]");
  EXPECT_EQ(Cut(overlong + overlong + ";"), "!");
  EXPECT_EQ(Cut(overlong + "/x;" + "a;"), "![a]");
  StatementBuffer buffer;
  for (char ch : overlong) {
    try {
      buffer.Feed(ch);
    } catch (const StatementTooLong&) {
    }
  }
  EXPECT_TRUE(buffer.Discarding());
  EXPECT_NO_THROW(buffer.Feed(' '));
  EXPECT_FALSE(buffer.Feed(';'));
  EXPECT_FALSE(buffer.Discarding());
  EXPECT_EQ(buffer.state(), BufferState::idle);
}

TEST(StatementBufferTest, PendingTextIsWhatTheOpenStatementHolds) {
  StatementBuffer buffer;
  for (char ch : std::string("a; SELECT  1")) buffer.Feed(ch);
  EXPECT_EQ(buffer.state(), BufferState::inStatement);
  EXPECT_STREQ(buffer.PendingText(), " SELECT 1");
}

}  // namespace
