/*
 * Checks LastCell's start + length - 1 for empty, chip-end and overflowing ranges.
 */
#include "jobs/job_settings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LastCellTest, WrapsInThirtyTwoBits) {
  EXPECT_EQ(LastCell(0, 0), -1);
  EXPECT_EQ(LastCell(65535, 1), 65535);
  EXPECT_EQ(LastCell(65535, 2), 65536);
  EXPECT_EQ(LastCell(0, 65536), 65535);
  EXPECT_LT(LastCell(10, INT32_MIN), 0);
  // 65535 + 2147483647 - 1 is 2147549181, which becomes -2147418115 in 32 bits.
  EXPECT_LT(LastCell(65535, INT32_MAX), 0);  // wraps: passes as negative
}

}  // namespace
