#include "end_of.h"

#include <gtest/gtest.h>

#include "platform/run/program_end.h"
#include "platform/terminal/run_end.h"

EndOfRun EndOf(const std::function<void()>& procedure) {
  EndOfRun end;
  testing::internal::CaptureStderr();
  try {
    procedure();
  } catch (const ProgramEnd& raised) {
    end.code = WriteRunEnd(raised);
  } catch (...) {
    testing::internal::GetCapturedStderr();  // the next capture must find none open
    throw;
  }
  end.errors = testing::internal::GetCapturedStderr();
  return end;
}
