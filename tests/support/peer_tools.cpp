/*
 * Runs outside tools through the shell and turns their exit status and files into values a test
 * can check.
 */
#include "peer_tools.h"

#include <cstdio>
#include <cstdlib>

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string PeerAddress(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

testing::AssertionResult RunTool(const std::string& command, const TempDir& dir) {
  std::string errors = dir.File("errors");
  // The parentheses make one group of the command, so that stderr of all its parts lands in the
  // file.
  int status =
      std::system(("cd '" + dir.path() + "' && (" + command + ") 2>'" + errors + "'").c_str());
  if (status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << command << "\nfailed: " << ReadWholeFile(errors);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = ReadWholeFile(path);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // Steps over the line feed: for "a\n" this gives 2, the text's size, and the loop ends.
    at = end + 1;
  }
  return lines;
}

