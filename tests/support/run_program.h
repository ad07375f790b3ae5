#pragma once
#include <functional>
#include <string>
#include <vector>

// One step of a scripted operator: once the output holds waitFor (behind
// what the step before waited for), send the bytes, then the signal, if any.
struct OperatorStep {
  std::string waitFor;
  std::string send;
  int signal = 0;
  std::function<void()> action = nullptr;  // runs before the bytes are sent
};

struct ProgramRun {
  int exitCode = -1;  // 128 + n when signal n ended it
  std::string output;
  std::string errors;
  bool timedOut = false;
};

// Runs a program with pipes for its standard streams. The input is sent at
// once; the steps follow; then standard input is closed.
ProgramRun RunWithPipes(const std::vector<std::string>& command, const std::string& input,
                        const std::vector<OperatorStep>& steps = {},
                        const std::string& directory = "", int timeoutMs = 60000);

// The simulator binary under test, with its arguments.
std::vector<std::string> Sim(std::vector<std::string> arguments);

// A fresh directory for one test; removed by the destructor.
class TempDir {
 public:
  TempDir();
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

std::string ReadWholeFile(const std::string& name);
void WriteWholeFile(const std::string& name, const std::string& bytes);
