#include "front/program.h"

#include "front/main_flow.h"
#include "hardware/card.h"
#include "hardware/interface.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "jobs/verdict.h"
#include "platform/files/job_file.h"
#include "platform/pc/interrupts.h"
#include "platform/run/arguments.h"
#include "platform/run/break_signal.h"
#include "platform/run/crash_signal.h"
#include "platform/run/exit_chain.h"
#include "platform/run/program_end.h"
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

// The console, the keyboard and the ports come first, so that a failure here
// is reported and the end lets go of the right ports. The interface comes
// after the runtime.
void ResetRuntime(Machine& machine, const std::vector<std::string>& arguments) {
  ConsoleInit(machine.screen);
  KeyboardInit(machine.keyboard);
  PortIoInit(machine.ports);
  Settings = JobSettings{};
  ForgetJobFile();
  Tally = JobTally{};
  Card = CardState{};
  SetExitChainHead(nullptr);
  SetArguments(arguments);
  DelayInit(machine.clock);
  InterruptsInit();
  InstallBreakHandlers();
  InstallCrashHandlers();
  InterfaceInit();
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
