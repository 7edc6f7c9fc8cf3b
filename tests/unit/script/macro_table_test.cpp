#include "script/macro_table.h"

#include <gtest/gtest.h>

#include "script/script_interpreter.h"

namespace {

TEST(ReplaceAllTest, ReplacesEveryOccurrenceAndSearchesOnAfterIt) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
    int count;
  };
  const Case cases[] = {
      {"%A%%A%", "%A%", "1", "11", 2}, {"x %A% y", "%A%", "%A%%A%", "x %A%%A% y", 1},
      {"%a%", "%A%", "1", "%a%", 0},   {"aaa", "aa", "b", "ba", 1},
      {"%A%", "%A%", "", "", 1},       {"text", "", "x", "text", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(ReplaceAll(text, c.pattern, c.replacement), c.count);
    EXPECT_EQ(text, c.result);
  }
}

TEST(ExpandMacrosTest, ExpandsDefinedNamesOnly) {
  ScriptInterpreter interpreter;
  std::string untouched = "%A% stays";
  interpreter.ExpandMacros(untouched);
  EXPECT_EQ(untouched, "%A% stays");

  interpreter.DefineMacro("A", "one");
  interpreter.DefineMacro("A", "1");  // a later definition replaces the value
  interpreter.DefineMacro("NAME", "x");
  std::string line = "%A%%A% %name% %NAME% %X% \"%A%\"";
  interpreter.ExpandMacros(line);
  EXPECT_EQ(line, "11 %name% x %X% \"1\"");
}

TEST(ExpandMacrosTest, AppliesMacrosInTheOrderOfTheirNames) {
  ScriptInterpreter interpreter;
  interpreter.DefineMacro("B", "%A%");
  interpreter.DefineMacro("A", "1");
  interpreter.DefineMacro("", "v");
  // The empty name comes first: "%%" goes before %A% and %B% are seen.
  std::string line = "50%% %B% %A%%A%";
  interpreter.ExpandMacros(line);
  EXPECT_EQ(line, "50v %A% %AvA%");
}

TEST(ExpandMacrosTest, NeverCutsALine) {
  ScriptInterpreter interpreter;
  interpreter.DefineMacro("LONG", std::string(3000, 'v'));
  std::string line = "%LONG%;%LONG%";
  interpreter.ExpandMacros(line);
  EXPECT_EQ(line.size(), 6001u);
}

}  // namespace
