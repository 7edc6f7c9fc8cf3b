// The Latin table of the General sort order against ICU itself: every text
// of up to two covered characters, ordered by ICU's sort keys, must compare
// with its neighbour in that order as ICU compares it. Since the table's
// comparison is a total preorder, agreeing with every neighbour means
// agreeing on every pair of those texts.
#include "engine/functions/latin_weights.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/functions/general_collator.h"

namespace engine::functions {
namespace {

std::string Utf8(char32_t c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c >= 0x800) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

int Sign(int x) { return (x > 0) - (x < 0); }

class LatinWeightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UErrorCode error = U_ZERO_ERROR;
    collator = ucol_open("", &error);
    ASSERT_TRUE(U_SUCCESS(error));
    ucol_setStrength(collator, UCOL_SECONDARY);
    table = std::make_unique<LatinWeights>(collator);
  }
  void TearDown() override { ucol_close(collator); }

  int Icu(const std::string& a, const std::string& b) const {
    UErrorCode error = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size()), &error);
  }

  std::vector<char32_t> Covered() const {
    std::vector<char32_t> covered;
    for (char32_t c = 0; c < LatinWeights::kEnd; ++c) {
      if (table->Covers(Utf8(c))) covered.push_back(c);
    }
    return covered;
  }

  UCollator* collator = nullptr;
  std::unique_ptr<LatinWeights> table;
};

TEST_F(LatinWeightsTest, CoversLatin1AndTheLatinExtendedLetters) {
  std::vector<char32_t> covered = Covered();
  std::string missing;
  for (char32_t c = 0xA0; c < 0x180; ++c) {
    if (std::find(covered.begin(), covered.end(), c) == covered.end()) missing += Utf8(c) + " ";
  }
  EXPECT_EQ(missing, "\xC2\xB7 ");              // the middle dot, which makes l· one letter
  EXPECT_FALSE(table->Covers("\xE2\x82\xAC"));  // the euro sign: ICU compares it
  EXPECT_FALSE(table->Covers("e\xCC\x81"));     // a combining accent after its letter
  EXPECT_FALSE(table->Covers("\xC3"));          // cut short
  EXPECT_FALSE(table->Compare("a\xC3", "a").has_value());
}

// The table built into the program is the one read from ICU, row by row, and
// it is the one taken for the collation data the program runs with.
TEST_F(LatinWeightsTest, BuiltInTableIsIcus) {
  ASSERT_TRUE(LatinWeights::BuiltInFits(collator));
  const std::unique_ptr<LatinWeights> builtIn = LatinWeights::For(collator);
  for (char32_t c = 0; c < LatinWeights::kEnd; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_TRUE(builtIn->RowOf(c) == table->RowOf(c));
  }
  EXPECT_TRUE(*builtIn == *table);
}

TEST_F(LatinWeightsTest, AgreesWithIcuOnEveryTextOfUpToTwoCharacters) {
  const std::vector<char32_t> covered = Covered();
  std::vector<std::string> texts = {""};
  for (char32_t x : covered) {
    texts.push_back(Utf8(x));
    for (char32_t y : covered) texts.push_back(Utf8(x) + Utf8(y));
  }
  struct Keyed {
    std::string key;
    const std::string* text;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(texts.size());
  std::vector<UChar> utf16;
  for (const std::string& text : texts) {
    UErrorCode error = U_ZERO_ERROR;
    utf16.assign(text.size() + 1, 0);
    int32_t length = 0;
    u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &error);
    uint8_t key[64];
    const int32_t size = ucol_getSortKey(collator, utf16.data(), length, key, sizeof key);
    ASSERT_LE(size, static_cast<int32_t>(sizeof key));
    keyed.push_back(
        {std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(size)), &text});
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (std::size_t i = 0; i + 1 < keyed.size(); ++i) {
    const std::string& a = *keyed[i].text;
    const std::string& b = *keyed[i + 1].text;
    std::optional<int> fast = table->Compare(a, b);
    ASSERT_TRUE(fast.has_value()) << a << " vs " << b;
    ASSERT_EQ(Sign(*fast), Sign(Icu(a, b))) << "'" << a << "' vs '" << b << "'";
  }
}

// Also through the collator of the connections, which skips a common ASCII
// start and takes ASCII, Latin and other texts each its own way.
TEST_F(LatinWeightsTest, AgreesWithIcuOnLongerTexts) {
  auto general = GeneralCollator::Open();
  ASSERT_TRUE(general.ok());
  std::vector<char32_t> covered = Covered();
  covered.push_back(0xB7);    // the middle dot, after l
  covered.push_back(0x20AC);  // the euro sign
  const std::string letters = "aAeElLoOsSzZ -'";
  std::mt19937 random(2024);
  auto makeText = [&] {
    std::string text;
    const std::size_t length = random() % 8;
    for (std::size_t i = 0; i < length; ++i) {
      text += random() % 2 == 0 ? std::string(1, letters[random() % letters.size()])
                                : Utf8(covered[random() % covered.size()]);
    }
    return text;
  };
  for (int i = 0; i < 50000; ++i) {
    const std::string a = makeText();
    const std::string b = makeText();
    ASSERT_EQ(Sign((*general)->Compare(a, b)), Sign(Icu(a, b))) << "'" << a << "' vs '" << b << "'";
  }
}

}  // namespace
}  // namespace engine::functions
