// UTF-8 text through ICU: cutting without splitting a character, checking,
// encoding, and case folding, on well-formed and ill-formed texts alike.
#include "engine/values/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf8TextTest, CutKeepsWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string kept;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"a\xC3\xA9z", 2, "a"},  // é would be cut in two
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},
      {"ab\xE2\x82\xAC", 4, "ab"},    // € likewise
      {"a\x80\x80\x80", 2, "a\x80"},  // stray continuation bytes are characters of their own
      {"\xF0\x9F\x98\x80!", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.kept);
  }
}

TEST(Utf8TextTest, ValidityAndEncoding) {
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
  for (const char* bad :
       {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE9t"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsValidUtf8(bad));
  }
  EXPECT_EQ(Utf8(U"a\u00e9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(CodePoints("a\xE9z"), U"a\uFFFDz");
}

// Every length up to three words, with one high byte at every position.
TEST(Utf8TextTest, IsAsciiSeesAHighByteAnywhere) {
  for (std::size_t length = 0; length <= 24; ++length) {
    const std::string text(length, 'x');
    EXPECT_TRUE(IsAscii(text)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string high = text;
      high[at] = '\x80';
      EXPECT_FALSE(IsAscii(high)) << length << " " << at;
    }
  }
  EXPECT_TRUE(IsAscii(std::string_view("\x7f\0", 2)));
}

TEST(Utf8TextTest, CaseMappingAndFolding) {
  EXPECT_EQ(UpperCase("stra\xC3\x9F"
                      "e"),
            "STRASSE");
  EXPECT_EQ(LowerCase("\xC3\x89t\xC3\xA9 ABC"), "\xC3\xA9t\xC3\xA9 abc");
  EXPECT_EQ(FoldCase("\xC3\x89T\xC3\x89"), FoldCase("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(FoldCase("MSysObjects"), "msysobjects");
  EXPECT_EQ(FoldedCodePoints("A\xC3\x89"), U"a\u00e9");
}

}  // namespace
}  // namespace engine
