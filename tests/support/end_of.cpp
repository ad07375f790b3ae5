/*
 * Runs a procedure with stderr captured and turns a ProgramEnd it throws into an exit code.
 */
#include "end_of.h"

#include "fake_devices.h"
#include "platform/run/program_end.h"
#include "platform/terminal/run_end.h"

EndOfRun EndOf(const std::function<void()>& procedure) {
  EndOfRun end;
  CapturedStderr errors;
  try {
    procedure();
  } catch (const ProgramEnd& raised) {
    end.code = WriteRunEnd(raised);
  }
  // Read after WriteRunEnd, so its text is included.
  end.errors = errors.output;
  return end;
}
