#pragma once
#include <string>
#include <vector>

#include "process_run.h"
#include "whole_file.h"

// A run of a program on pipes.
using ProgramRun = ProcessRun;

// Runs a program with pipes for its standard streams (see RunProcess). The
// input is sent at once; the steps follow; then standard input is closed.
ProgramRun RunWithPipes(const std::vector<std::string>& command, const std::string& input,
                        const std::vector<OperatorStep>& steps = {},
                        const std::string& directory = "", int timeoutMs = 60000);

// The simulator binary under test, with its arguments.
// The workbench's chip whose every cell holds after one pulse of 1 ms, as
// the short burns of the whole-run tests want; the datasheets' chip is the
// burn tests' own.
constexpr const char* kEveryCellInOnePulse = "--uniform=1";
std::vector<std::string> Sim(std::vector<std::string> arguments);

// A fresh directory for one test, under TMPDIR or the given directory;
// removed by the destructor.
class TempDir {
 public:
  TempDir();
  explicit TempDir(const std::string& under);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The words with each "@name" made the file name in this directory.
  std::vector<std::string> Named(std::vector<std::string> words) const;

 private:
  std::string path_;
};
