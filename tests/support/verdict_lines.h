#pragma once
#include <algorithm>
#include <sstream>
#include <string>

// What a run wrote on stderr beside its verdict: the lines left when the
// verdict's outcome line is taken out, and with a file named, the verdict's
// line about that file.
inline constexpr const char* kVerdictOutcomes[] = {
    "kelvaro: burn complete: ", "kelvaro: burn finished with faults: ", "kelvaro: burn ended early: ",
    "kelvaro: read complete: ", "kelvaro: read ended early: ", "kelvaro: verify complete: ",
    "kelvaro: verify found differences: ", "kelvaro: verify finished with faults: ",
    "kelvaro: verify ended early: ", "kelvaro: blank check complete: ",
    "kelvaro: blank check found written cells: ", "kelvaro: blank check ended early: ",
    "kelvaro: burn done, then the run failed: ", "kelvaro: burn finished with faults, then the run failed: ",
    "kelvaro: read done, then the run failed: ", "kelvaro: verify done, then the run failed: ",
    "kelvaro: verify found differences, then the run failed: ",
    "kelvaro: verify finished with faults, then the run failed: ",
    "kelvaro: blank check done, then the run failed: ",
    "kelvaro: blank check found written cells, then the run failed: "};

inline std::string BesideTheVerdict(const std::string& errors, const std::string& file = "") {
  std::istringstream lines(errors);
  std::string rest;
  for (std::string line; std::getline(lines, line);) {
    bool verdict = !file.empty() && line.starts_with("kelvaro: " + file + ": ");
    for (const char* outcome : kVerdictOutcomes) verdict = verdict || line.starts_with(outcome);
    if (!verdict) rest += line + "\n";
  }
  return rest;
}

// What a terminal showed before the verdict, which is the run's last output.
inline std::string BeforeTheVerdict(const std::string& shown) {
  size_t at = shown.size();
  for (const char* outcome : kVerdictOutcomes) at = std::min(at, shown.find(outcome));
  return shown.substr(0, at);
}
