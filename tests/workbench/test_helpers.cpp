/*
 * Turns the ProgramEnd of a refused run into its stderr text, and fails the test when nothing is
 * thrown.
 */
#include "test_helpers.h"

#include <gtest/gtest.h>

#include "platform/run/program_end.h"
#include "support/fake_devices.h"

std::string RefusalOf(const std::function<void()>& what) {
  CapturedStderr errors;
  try {
    what();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
    return errors.output;
  }
  ADD_FAILURE() << "the run was not refused";
  return "";
}
