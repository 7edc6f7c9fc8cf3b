// The General sort order (JETGENERAL), LIKE and case mapping.
#include <random>
#include <string>
#include <vector>

#include "engine/functions/general_collator.h"
#include "engine/functions/like_pattern.h"
#include "engine/values/utf8_text.h"
#include "support/sql_fixture.h"

namespace engine::functions {
namespace {

using kelvra_test::ExprCase;

int Sign(int x) { return (x > 0) - (x < 0); }
using kelvra_test::SqlFixture;

class CollationTest : public SqlFixture {};

TEST_F(CollationTest, OrdersCaseInsensitivelyAccentsNextToTheirLetters) {
  Exec("CREATE TABLE t (s TEXT COLLATE JETGENERAL)");
  Exec(
      "INSERT INTO t VALUES ('f'), ('é'), ('E'), ('e'), ('É'), ('d'), ('ab'), ('a b'), ('a-b'),"
      " ('10'), ('9'), ('Zebra'), ('apple')");
  EXPECT_EQ(Column("SELECT count(DISTINCT s) FROM t"), "11");
  EXPECT_EQ(Column("SELECT s FROM t WHERE s = 'APPLE'"), "'apple'");
  EXPECT_EQ(Column("SELECT count(*) FROM t WHERE s = 'é'"), "2");  // é and É, not e
  // ICU's root order: digits before letters, digits as text (10 before 9),
  // a space before a hyphen before letters.
  EXPECT_EQ(Column("SELECT DISTINCT s FROM t ORDER BY s, s COLLATE BINARY"),
            "'10', '9', 'a b', 'a-b', 'ab', 'apple', 'd', 'E', 'é', 'f', 'Zebra'");
}

// The collation (and ICU's collator behind it) is registered by the first
// statement that compares text with it, whatever its spelling, and serves
// every later one; statements and functions that compare no text leave it
// unregistered.
TEST_F(CollationTest, IsRegisteredByTheFirstStatementThatNeedsIt) {
  const std::string registered =
      "SELECT count(*) FROM pragma_collation_list WHERE name = 'JETGENERAL'";
  Exec("CREATE TABLE t (n INTEGER, s TEXT)");
  Exec("INSERT INTO t VALUES (1, 'b'), (2, 'A')");
  EXPECT_EQ(Eval("SELECT jet_left(s, 1, 9, 4) FROM t WHERE n = 2"), "'A'");
  EXPECT_EQ(Eval(registered), "0");
  EXPECT_EQ(Column("SELECT s FROM t ORDER BY s COLLATE jetgeneral"), "'A', 'b'");
  EXPECT_EQ(Eval(registered), "1");
  EXPECT_EQ(Eval("SELECT 'a' = 'A' COLLATE JETGENERAL"), "1");
}

// Each function that compares text opens the collator itself when it is the
// first to need it on its connection (a new one for each case).
class CollationFirstUse : public SqlFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(CollationFirstUse, FunctionsThatCompareTextOpenTheCollator) {
  EXPECT_EQ(Eval(std::string("SELECT ") + GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachFunction, CollationFirstUse,
    ::testing::Values(ExprCase{"jet_strcomp('a', 'B', 9, 9)", "-1"},
                      ExprCase{"jet_like('Émile', '[é-f]*')", "-1"},
                      ExprCase{"jet_max(s, 9) FROM (SELECT 'b' AS s UNION ALL SELECT 'C')", "'C'"},
                      ExprCase{"jet_min(s, 9) FROM (SELECT 'b' AS s UNION ALL SELECT 'C')",
                               "'b'"}));

TEST_F(CollationTest, UniqueIndexTreatsCaseAsTheSame) {
  Exec("CREATE TABLE u (s TEXT COLLATE JETGENERAL UNIQUE)");
  Exec("INSERT INTO u VALUES ('Müller')");
  EXPECT_EQ(Eval("INSERT INTO u VALUES ('MÜLLER') RETURNING s"),
            "error: UNIQUE constraint failed: u.s");
  Exec("INSERT INTO u VALUES ('Muller')");  // the accent makes it another text
}

// The ASCII table must give exactly ICU's answer, also for texts that ICU
// finds equal, texts that differ only in case and texts with control characters.
TEST(GeneralCollatorTest, AsciiPathAgreesWithIcu) {
  auto collator = GeneralCollator::Open();
  ASSERT_TRUE(collator.ok());
  std::mt19937 random(12345);
  const std::string alphabet =
      std::string("aAbBzZ09 -_.,'\"!~@") + '\x01' + '\x7f' + '\t' + std::string(1, '\0');
  auto makeText = [&] {
    std::string text;
    std::size_t length = random() % 6;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a = makeText();
    std::string b = i % 3 == 0 ? a : makeText();
    if (i % 3 == 0 && !b.empty()) b[random() % b.size()] ^= 0x20;  // flip the case of one letter
    int fast = (*collator)->Compare(a, b);
    int icu = (*collator)->CompareWithIcu(a, b);
    ASSERT_EQ((fast > 0) - (fast < 0), (icu > 0) - (icu < 0)) << "'" << a << "' vs '" << b << "'";
  }
  // Every pair of single ASCII characters.
  for (int x = 1; x < 128; ++x) {
    for (int y = 1; y < 128; ++y) {
      std::string a(1, static_cast<char>(x));
      std::string b(1, static_cast<char>(y));
      int fast = (*collator)->Compare(a, b);
      int icu = (*collator)->CompareWithIcu(a, b);
      ASSERT_EQ((fast > 0) - (fast < 0), (icu > 0) - (icu < 0)) << x << " vs " << y;
    }
  }
}

// Texts that share a long start and differ at any one place, in a letter's
// case, a letter or an accent, compare as ICU compares them.
TEST(GeneralCollatorTest, LongEqualStartsAgreeWithIcu) {
  auto collator = GeneralCollator::Open();
  ASSERT_TRUE(collator.ok());
  const std::string base = "caf\xC3\xA9 cr\xC3\xA8me 0001234 zo\xC3\xAB";
  for (std::size_t at = 0; at <= base.size(); ++at) {
    const std::string head = base.substr(0, at);
    for (const std::string& tail :
         {std::string(""), std::string("A"), std::string("a"), std::string("\xC3\xA9"),
          std::string("4"), std::string("L"), std::string("\xC2\xB7"), base.substr(at)}) {
      const std::string other = head + tail;
      for (const std::string& text : {base, base.substr(0, at)}) {
        SCOPED_TRACE("'" + text + "' vs '" + other + "'");
        EXPECT_EQ(Sign((*collator)->Compare(text, other)),
                  Sign((*collator)->CompareWithIcu(text, other)));
        EXPECT_EQ(Sign((*collator)->Compare(other, text)),
                  Sign((*collator)->CompareWithIcu(other, text)));
      }
    }
  }
}

TEST(GeneralCollatorTest, IllFormedUtf8ComparesWithoutFailing) {
  auto collator = GeneralCollator::Open();
  ASSERT_TRUE(collator.ok());
  const std::string bad[] = {"\xff", "a\xc3", "\xed\xa0\x80", "\xc0\xaf", std::string("a\0b", 3)};
  for (const std::string& a : bad) {
    for (const std::string& b : bad) {
      int ab = (*collator)->Compare(a, b);
      int ba = (*collator)->Compare(b, a);
      EXPECT_EQ((ab > 0) - (ab < 0), -((ba > 0) - (ba < 0)));
    }
  }
}

TEST_F(CollationTest, LikePatterns) {
  const ExprCase cases[] = {
      {"jet_like('abc', 'abc')", "-1"},
      {"jet_like('abc', 'ab')", "0"},  // the whole value
      {"jet_like('ABC', 'a*')", "-1"},
      {"jet_like('Éclair', 'é*')", "-1"},  // case folding beyond ASCII
      {"jet_like('eclair', 'é*')", "0"},   // accents count
      {"jet_like('abc', '*b*')", "-1"},
      {"jet_like('abc', '*')", "-1"},
      {"jet_like('', '*')", "-1"},
      {"jet_like('', '?')", "0"},
      {"jet_like('abc', 'a?c')", "-1"},
      {"jet_like('aéc', 'a?c')", "-1"},  // ? is one character, not one byte
      {"jet_like('a1c', 'a#c')", "-1"},
      {"jet_like('abc', 'a#c')", "0"},
      {"jet_like('b', '[a-c]')", "-1"},
      {"jet_like('B', '[a-c]')", "-1"},
      {"jet_like('d', '[a-c]')", "0"},
      {"jet_like('d', '[!a-c]')", "-1"},
      {"jet_like('-', '[a-]')", "-1"},
      {"jet_like('!', '[!]')", "-1"},
      {"jet_like('a*c', 'a[*]c')", "-1"},
      {"jet_like('abc', 'a[*]c')", "0"},
      {"jet_like('a?', 'a[?]')", "-1"},
      {"jet_like('a#', 'a[#]')", "-1"},
      {"jet_like('a[', 'a[[]')", "-1"},
      {"jet_like('a]', 'a]')", "-1"},
      {"jet_like('ab', 'a[]b')", "-1"},
      {"jet_like('aXbXc', '*x*x*')", "-1"},
      {"jet_like('mississippi', '*iss*ipp?')", "-1"},
      {"jet_like('mississippi', 'm*s*z*')", "0"},
      {"jet_like(NULL, 'a')", "Null"},
      {"jet_like('a', NULL)", "Null"},
      {"jet_like(12, '1#')", "-1"},
      {"jet_like('abc', 'a[bc')",
       "error: Invalid pattern 'a[bc' in LIKE: the '[' at position 2 is not closed."},
      {"jet_like('abc', '[z-a]')",
       "error: Invalid pattern '[z-a]' in LIKE: the range z-a is reversed."},
  };
  EXPECT_CASES(cases);
}

// A range holds every character that sorts between its ends in the General
// order, not between their code points.
TEST_F(CollationTest, LikeRangesFollowTheGeneralOrder) {
  const ExprCase cases[] = {
      {"jet_like('é', '[a-z]')", "-1"},  // é sorts between e and f
      {"jet_like('É', '[a-z]')", "-1"},
      {"jet_like('ñ', '[m-o]')", "-1"},
      {"jet_like('é', '[a-e]')", "0"},  // ... after e itself
      {"jet_like('é', '[é-f]')", "-1"},
      {"jet_like('ß', '[r-t]')", "-1"},  // ß sorts as ss
      {"jet_like('Z', '[a-z]')", "-1"},
      {"jet_like('ž', '[a-z]')", "0"},  // after z
      {"jet_like('5', '[a-z]')", "0"},  // digits sort before letters
      {"jet_like('_', '[a-z]')", "0"},
      {"jet_like('Ö', '[!a-z]')", "0"},
      {"jet_like('café', 'caf[a-z]')", "-1"},
      {"jet_like('b', '[A-C]')", "-1"},
      {"jet_like('a', '[a-A]')", "-1"},  // equal ends: not reversed
      {"jet_like('x', '[é-a]')",
       "error: Invalid pattern '[é-a]' in LIKE: the range é-a is reversed."},
  };
  EXPECT_CASES(cases);
}

TEST(LikePatternTest, ManyStarsStayFast) {
  auto collator = GeneralCollator::Open();
  ASSERT_TRUE(collator.ok());
  std::string error;
  auto pattern = LikePattern::Compile("*a*a*a*a*a*a*a*a*a*a*b", **collator, &error);
  ASSERT_TRUE(pattern.has_value());
  EXPECT_FALSE(pattern->Matches(std::string(20000, 'a')));
}

TEST_F(CollationTest, CaseMapping) {
  const ExprCase cases[] = {
      {"jet_ucase('abc xyz', 9)", "'ABC XYZ'"},
      {"jet_ucase('éñß', 9)", "'ÉÑSS'"},
      {"jet_lcase('ÉÑ ABC', 9)", "'éñ abc'"},
      {"jet_lcase('İ', 9)", "'i̇'"},  // the root locale, not the Turkish one
      {"jet_ucase(NULL, 0)", "Null"},
      {"jet_ucase(12, 4)", "'12'"},
  };
  EXPECT_CASES(cases);
  EXPECT_EQ(UpperCase("a\xff"), "A\xEF\xBF\xBD");  // a bad byte becomes U+FFFD
}

}  // namespace
}  // namespace engine::functions
