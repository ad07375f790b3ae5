#include "front/program.h"

#include "front/main_flow.h"
#include "jobs/verdict.h"
#include "platform/run/arguments.h"
#include "platform/run/break_signal.h"
#include "platform/run/crash_signal.h"
#include "platform/run/exit_chain.h"
#include "platform/run/program_end.h"
#include "platform/run/run_state.h"
#include "platform/terminal/run_end.h"

namespace {

// Runs a step of the program's end; an end it raises stands only where the
// run had no failure yet.
template <typename Step>
void EndStep(ProgramEnd& end, Step step) {
  try {
    step();
  } catch (const ProgramEnd& later) {
    end = StandingEnd(end, later);
  }
}

}  // namespace

// The state first, which cannot fail; then stderr, the console, the keyboard
// and the ports, so that a failure from here on is reported and the end lets
// go of the right ports.
void ResetRuntime(Machine& machine, const std::vector<std::string>& arguments) {
  ResetRunState();
  StderrInit(machine.errors);
  ConsoleInit(machine.screen);
  KeyboardInit(machine.keyboard);
  PortIoInit(machine.ports);
  SetArguments(arguments);
  DelayInit(machine.clock);
  InstallBreakHandlers();
  InstallCrashHandlers();
}

int RunProgram(Machine& machine, const std::vector<std::string>& arguments) {
  ProgramEnd end{0};
  EndStep(end, [&] {
    ResetRuntime(machine, arguments);
    MainFlow();
  });
  end = RunExitChain(end);
  EndStep(end, ReleasePorts);
  EndStep(end, RestoreKeyboard);
  int code = WriteRunEnd(end, Verdict);
  machine.keyboard.Restore();  // once more, where the first try failed
  return code;
}
