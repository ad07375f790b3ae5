// kelvaro on a simulated PC: the workbench's options, then the program's own
// command line.
#include "platform/linux/posix_terminal.h"
#include "platform/run/break_signal.h"
#include "platform/run/crash_signal.h"
#include "platform/run/program_end.h"
#include "platform/run/standard_descriptors.h"
#include "platform/terminal/stderr_note.h"
#include "workbench/bench_run.h"
#include "workbench/options.h"
#include "workbench/workbench.h"

namespace {

int RunOnWorkbench(const WorkbenchCommandLine& line, StderrBackend& errors) {
  Workbench bench(line.options);
  PosixScreen screen;
  PosixKeyboard keyboard;
  return RunOnBench(bench, screen, keyboard, errors, line.programArguments, line.options.stats);
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  DescriptorStderr errors;
  StderrInit(errors);
  try {
    // In before the workbench writes its files: a size limit or a closed
    // pipe is then an error with its number, not a signal that kills. A
    // break meanwhile waits for the run, whose start forgets those before it.
    InstallBreakHandlers();
    InstallCrashHandlers();
    DeferBreaks();
    return RunOnWorkbench(ParseWorkbenchOptions(argc, argv, KELVARO_VERSION), errors);
  } catch (const ProgramEnd& end) {  // a refused option, a file that cannot be made
    if (end.kind == EndKind::RuntimeError) WriteNoteOf("kelvaro-sim", end.reason);
    return end.code;
  }
}
