#include "app/console_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(ConsoleSinkTest, PrintsEachKindInItsForm) {
  struct Case {
    int line;
    int kind;
    const char* output;
  };
  const Case cases[] = {
      {7, msgEcho, "x\n"},
      {7, msgInfo, "x\n\n"},
      {7, msgResult, "x\n"},
      {12, msgLineWarning, "### Line 12: x\n\n"},
      {12, msgLineError, "*** Line 12: x\n\n"},
      {0, msgError, "*** x\n\n"},
      {3, 6, ""},
      {3, -1, ""},
  };
  ConsoleSink sink;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::internal::CaptureStdout();
    sink(c.line, "x", static_cast<MessageKind>(c.kind));
    ConsoleSink::Flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
  }
}

}  // namespace
