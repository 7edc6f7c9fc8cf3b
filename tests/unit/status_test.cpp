#include "engine/status.h"

#include <gtest/gtest.h>

namespace {

engine::Result<int> Half(int n) {
  if (n % 2 != 0) return engine::Status::Semantic("odd");
  return n / 2;
}

TEST(StatusTest, ResultCarriesValueOrStatus) {
  EXPECT_EQ(*Half(4), 2);
  auto odd = Half(3);
  ASSERT_FALSE(odd.ok());
  EXPECT_EQ(odd.status().code(), engine::StatusCode::semanticError);
  EXPECT_EQ(odd.status().description(), "odd");
}

}  // namespace
