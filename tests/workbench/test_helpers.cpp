#include "test_helpers.h"

#include <gtest/gtest.h>

#include "platform/run/program_end.h"

std::string RefusalOf(const std::function<void()>& what) {
  testing::internal::CaptureStderr();
  try {
    what();
  } catch (const ProgramEnd& end) {
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 2);
    return written;
  }
  testing::internal::GetCapturedStderr();
  ADD_FAILURE() << "the run was not refused";
  return "";
}
