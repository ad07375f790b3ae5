#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

// Whole runs of kelvaro-sim on a chip file in a directory of the test's own.
class SimRunTest : public ::testing::Test {
 protected:
  TempDir dir;  // first: the names below are made from it
  std::string chip = dir.File("chip.bin");
  std::string trace = dir.File("trace.txt");
  bool tracing = true;  // long runs go quicker without a line per port access

  // kelvaro-sim on the chip, with the trace while tracing, the workbench's
  // options and the program's arguments; "@x" stands for the file x in the
  // test's directory.
  std::vector<std::string> Command(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& options = {}) const {
    std::vector<std::string> words = {"--chip", chip};
    if (tracing) words.insert(words.end(), {"--trace", trace});
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("--");
    words.insert(words.end(), arguments.begin(), arguments.end());
    return Sim(dir.Named(words));
  }

  // The run with its input from a pipe; the steps follow.
  ProgramRun Run(const std::vector<std::string>& arguments, const std::string& input = "\n",
                 const std::vector<OperatorStep>& steps = {},
                 const std::vector<std::string>& options = {}) const {
    return RunWithPipes(Command(arguments, options), input, steps);
  }
};
