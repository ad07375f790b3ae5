/*
 * Builds strace command lines around a command and reads back the log strace writes; only the
 * probe for a usable strace runs anything here. WithFault and Logging differ in their options and
 * share the path filter and the wrapping, so both give a word list for the caller to run.
 */
#include "injected_fault.h"

#include <fstream>

#include "run_program.h"

namespace {

const std::string kStrace = "/usr/bin/strace";

// LeakSanitizer cannot work in a traced process; the sanitizer build's leak
// check is left to the runs that are not traced.
std::vector<std::string> UnderStrace(std::vector<std::string> options,
                                     const std::vector<std::string>& command) {
  options.insert(options.begin(), {kStrace, "-E", "LSAN_OPTIONS=detect_leaks=0"});
  // Ends strace's own options, so that dashes in the command's words stay the command's.
  options.push_back("--");
  options.insert(options.end(), command.begin(), command.end());
  return options;
}

std::vector<std::string> PathFilter(const std::string& path) {
  if (path.empty()) return {};
  return {"-P", path};
}

}  // namespace

std::string WhyNoStrace() {
  ProgramRun probe = RunWithPipes({kStrace, "-o", "/dev/null", "--", "/bin/true"}, "");
  // 127 means strace could not be started; another nonzero code means it started and failed, so
  // its own message is the better reason.
  if (probe.exitCode == 127) return kStrace + " is not installed (Debian package strace)";
  if (probe.exitCode != 0) return probe.errors.empty() ? "strace failed" : probe.errors;
  return "";
}

// For write, error 28, when 3 and onward, the expression is "inject=write:error=28:when=3+".
std::vector<std::string> WithFault(const InjectedFault& fault, const std::vector<std::string>& command) {
  std::vector<std::string> options = {
      "-o", "/dev/null", "-e", "trace=" + fault.syscall,
      "-e", "inject=" + fault.syscall + ":error=" + std::to_string(fault.error) +
                ":when=" + std::to_string(fault.when) + (fault.onward ? "+" : "")};
  for (const std::string& word : PathFilter(fault.path)) options.push_back(word);
  return UnderStrace(options, command);
}

std::vector<std::string> Logging(const std::string& syscall, const std::string& log,
                                 const std::vector<std::string>& command, const std::string& path) {
  std::vector<std::string> options = {"-o", log, "-e", "trace=" + syscall};
  for (const std::string& word : PathFilter(path)) options.push_back(word);
  return UnderStrace(options, command);
}

std::vector<std::string> LoggedCalls(const std::string& syscall, const std::string& log) {
  std::vector<std::string> calls;
  std::ifstream file(log);
  // The parenthesis keeps longer names out: asked for "open", a line beginning "openat(" is
  // dropped.
  for (std::string line; std::getline(file, line);)
    if (line.starts_with(syscall + "(")) calls.push_back(line);
  return calls;
}
