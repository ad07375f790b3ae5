/*
 * Runs the program on the simulated bench, closes the bench's trace with the state the run left
 * behind, and hands back the program's exit code.
 */
#include "workbench/bench_run.h"

#include "front/program.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"

namespace {
constexpr uint8_t kWatchedVector = kFirstLineVector + kBoxInterruptLine;
}

int RunOnBench(Workbench& bench, ScreenBackend& screen, KeyboardBackend& keyboard, StderrBackend& errors,
               const std::vector<std::string>& arguments, bool stats) {
  Machine machine{screen, keyboard, bench.SimulatedClock(), bench, errors};
  SetPortObserver(&bench);
  int code = RunProgram(machine, arguments);
  // The observer goes before the mask is read for EndTrace, so the bench does not take that read
  // for one of the program's port accesses.
  SetPortObserver(nullptr);
  bench.EndTrace(ControllerRead(kControllerMaskPort),
                 GetVector(kWatchedVector) == DefaultInterruptHandler());
  if (stats) errors.Write(StatsReport(bench.Stats()));
  return code;
}
