/*
 * Starts test programs on pipes through RunProcess and gives each test a temporary directory that
 * lives as long as its TempDir object.
 */
#include "run_program.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

ProgramRun RunWithPipes(const std::vector<std::string>& command, const std::string& input,
                        const std::vector<OperatorStep>& steps, const std::string& directory,
                        int timeoutMs) {
  return RunProcess(Streams::Pipes, command, input, steps, directory, timeoutMs);
}

std::vector<std::string> Sim(std::vector<std::string> arguments) {
  // Both go in front, path first, so the caller's arguments follow the uniform-chip option.
  arguments.insert(arguments.begin(), {KELVARO_SIM_PATH, kEveryCellInOnePulse});
  return arguments;
}

// Under TMPDIR, as mktemp(1) does, so that a test run keeps its directories
// where its runner can see and remove what a test left behind.
TempDir::TempDir() : TempDir([] {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return std::string(base != nullptr && *base != '\0' ? base : "/tmp");
}()) {}

TempDir::TempDir(const std::string& under) {
  std::string pattern = under + "/kelvaro-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern holds the real directory name only after
  // it succeeds.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // Without the chmod, rm could not empty a subdirectory that a test had made read-only.
  std::string command = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
  [[maybe_unused]] int ignored = std::system(command.c_str());
}

std::vector<std::string> TempDir::Named(std::vector<std::string> words) const {
  // Only a leading @ counts: "@rom.bin" becomes path_ + "/rom.bin", while "a@b" stays.
  for (std::string& word : words)
    if (word.starts_with("@")) word = File(word.substr(1));
  return words;
}
