#pragma once
#include <optional>
#include <string>
#include <string_view>

// What a job's verdict says the chip now holds, before the counts.
enum class Outcome {
  BurnComplete,  // every cell the file gave burnt and verified, nothing of the file left out
  BurnFinishedWithFaults,
  BurnEndedEarly,
  ReadComplete,
  ReadEndedEarly,
  VerifyComplete,  // every cell the file gave equal, nothing of it left out
  VerifyFoundDifferences,
  VerifyFinishedWithFaults,
  VerifyEndedEarly,
  BlankCheckComplete,
  BlankCheckFoundWrittenCells,
  BlankCheckEndedEarly,
};

inline constexpr Outcome kOutcomes[] = {
    Outcome::BurnComplete,           Outcome::BurnFinishedWithFaults,   Outcome::BurnEndedEarly,
    Outcome::ReadComplete,           Outcome::ReadEndedEarly,           Outcome::VerifyComplete,
    Outcome::VerifyFoundDifferences, Outcome::VerifyFinishedWithFaults, Outcome::VerifyEndedEarly,
    Outcome::BlankCheckComplete,     Outcome::BlankCheckFoundWrittenCells, Outcome::BlankCheckEndedEarly,
};

// A run that failed (a break, a runtime error) after its job had done every
// cell: why, and the exit code, which is the failure's.
struct LaterFailure {
  std::string why;  // empty: not known
  int code;
};

// Why a break failed the run.
inline constexpr std::string_view kBreakFailure = "a break (Ctrl-C or a signal)";

// The verdict's line up to its colon: "burn complete"; after a later failure
// never complete: "burn done, then the run failed".
std::string OutcomeLead(Outcome outcome, bool failedLater);

// "LEAD: COUNTS", and after a later failure "; the failure: WHY; exit code N".
std::string VerdictLine(Outcome outcome, const std::string& counts, const std::optional<LaterFailure>& failure);
