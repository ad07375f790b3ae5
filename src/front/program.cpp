#include "front/program.h"

#include "front/main_flow.h"
#include "hardware/card.h"
#include "hardware/interface.h"
#include "jobs/job_settings.h"
#include "platform/arguments.h"
#include "platform/break_signal.h"
#include "platform/exit_chain.h"
#include "platform/interrupts.h"
#include "platform/program_end.h"

namespace {

// The runtime's initialisation: every run starts from zeroed state.
void RuntimeInit(Machine& machine, const std::vector<std::string>& arguments) {
  Settings = JobSettings{};
  Card = CardState{};
  SetExitChainHead(nullptr);
  SetArguments(arguments);
  InstallBreakHandlers();
  DelayInit(machine.clock);
  PortIoInit(machine.ports);
  InterruptsInit();
  KeyboardInit(machine.keyboard);
}

}  // namespace

int RunProgram(Machine& machine, const std::vector<std::string>& arguments) {
  RuntimeInit(machine, arguments);
  ConsoleInit(machine.screen);
  InterfaceInit();
  int code = 0;
  try {
    MainFlow();
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  code = RunExitChain(code);
  CloseConsole();
  machine.keyboard.Restore();
  ReleasePorts();
  return code;
}
