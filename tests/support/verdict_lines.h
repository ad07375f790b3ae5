#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "checksum_lines.h"
#include "texts/notes.h"
#include "texts/verdict_words.h"

// How every verdict's first line begins, "kelvaro: burn complete: " and the
// others, also after a later failure.
inline const std::vector<std::string>& VerdictOutcomes() {
  static const std::vector<std::string> outcomes = [] {
    std::vector<std::string> leads;
    for (Outcome outcome : kOutcomes)
      for (bool failedLater : {false, true})
        leads.push_back(std::string(kProgramName) + ": " + OutcomeLead(outcome, failedLater) + ": ");
    return leads;
  }();
  return outcomes;
}

// What a run wrote on stderr beside its verdict: the lines left when the
// verdict's outcome line is taken out, and with a file named, the verdict's
// line about that file.
inline std::string BesideTheVerdict(const std::string& errors, const std::string& file = "") {
  std::istringstream lines(errors);
  std::string rest;
  for (std::string line; std::getline(lines, line);) {
    bool verdict = !file.empty() && line.starts_with(std::string(kProgramName) + ": " + file + ": ");
    for (const std::string& outcome : VerdictOutcomes()) verdict = verdict || line.starts_with(outcome);
    verdict = verdict || IsChecksumLine(line);
    if (!verdict) rest += line + "\n";
  }
  return rest;
}

// What a terminal showed before the verdict, which is the run's last output.
inline std::string BeforeTheVerdict(const std::string& shown) {
  size_t at = shown.size();
  for (const std::string& outcome : VerdictOutcomes()) at = std::min(at, shown.find(outcome));
  return shown.substr(0, at);
}
