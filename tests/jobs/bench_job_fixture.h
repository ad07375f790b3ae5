#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "support/fake_devices.h"
#include "support/operator_keyboard.h"
#include "workbench/bench_run.h"
#include "workbench/options.h"

// Whole runs of kelvaro on the workbench in this process, as kelvaro-sim
// runs them, on a chip file in a directory of the test's own: the screen and
// stderr captured, the keys from an operator at a pipe.
class BenchJobTest : public ::testing::Test {
 protected:
  TempDir dir;  // first: the names below are made from it
  std::string chip = dir.File("chip.bin");
  std::string trace = dir.File("trace.txt");
  bool tracing = true;  // long runs go quicker without a line per port access

  // The run on the chip, with the trace while tracing, the workbench's
  // options (as kelvaro-sim takes them) and the program's arguments; "@x"
  // stands for the file x in the test's directory. The input is there at
  // once; the steps follow.
  ProgramRun Run(const std::vector<std::string>& arguments, const std::string& input = "\n",
                 const std::vector<OperatorStep>& steps = {},
                 const std::vector<std::string>& options = {}) const {
    std::vector<std::string> words = {"kelvaro-sim", kEveryCellInOnePulse, "--chip", chip};
    if (tracing) words.insert(words.end(), {"--trace", trace});
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("--");
    words.insert(words.end(), arguments.begin(), arguments.end());
    words = dir.Named(words);
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    WorkbenchCommandLine line = ParseWorkbenchOptions(static_cast<int>(argv.size()), argv.data(), KELVARO_VERSION);
    Workbench bench(line.options);
    FakeScreen screen;
    OperatorKeyboard keyboard(screen, input, steps);
    FakeStderr errors;
    ProgramRun run;
    run.exitCode = RunOnBench(bench, screen, keyboard, errors, line.programArguments, line.options.stats);
    run.output = screen.output;
    run.errors = errors.output;
    SplitChecksums(run);
    return run;
  }
};
