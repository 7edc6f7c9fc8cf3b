#include <gtest/gtest.h>

#include <string_view>

#include "engine/catalog/catalog.h"

namespace engine::catalog {
namespace {

// Names are one name when their case folds agree, whether both are ASCII
// (compared without folding) or either is not.
TEST(SameNameTest, AgreesWithTheFoldedNames) {
  struct Case {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"OrderId", "orderid", true},
      {"ORDERID", "OrderId", true},
      {"OrderId", "OrderIds", false},
      {"a_1", "A_1", true},
      {"a[", "A{", false},  // '[' and '{' are 0x20 apart, as letters of two cases are
      {"@", "`", false},
      {"", "", true},
      {"Caf\xC3\xA9", "CAF\xC3\x89", true},  // é and É
      {"Caf\xC3\xA9", "Cafe", false},
      {"\xE2\x84\xAA", "k", true},  // the Kelvin sign folds to k
      {"x\xE2\x84\xAA", "XK", true},
      {"aCaf\xC3\xA9", "bCAF\xC3\x89", false},  // unlike before the first other character
      {"Stra\u00DFe", "STRASSE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(SameName(c.a, c.b), c.same);
    EXPECT_EQ(SameName(c.b, c.a), c.same);
    EXPECT_EQ(FoldName(c.a) == FoldName(c.b), c.same);
  }
}

TEST(SameNameTest, FindsColumnsAndIndexesWithoutRegardToCase) {
  Table table;
  table.columns.resize(2);
  table.columns[0].name = "Name";
  table.columns[1].name = "\xC3\x89tat";  // État
  table.indexes.resize(1);
  table.indexes[0].name = "ixName";
  EXPECT_EQ(table.FindColumn("NAME"), &table.columns[0]);
  EXPECT_EQ(table.FindColumn("\xC3\xA9TAT"), &table.columns[1]);
  EXPECT_EQ(table.FindColumn("Names"), nullptr);
  EXPECT_EQ(table.FindIndex("IXNAME"), &table.indexes[0]);
  EXPECT_EQ(table.FindIndex("ix"), nullptr);
}

}  // namespace
}  // namespace engine::catalog
