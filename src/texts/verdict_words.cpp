/*
 * Turns a job's outcome, its counts and a possible later failure into the one-line verdict.
 * VerdictLine takes the words before the colon from OutcomeLead, puts the caller's finished counts
 * behind them and, when a failure is given, adds its reason and exit code. The failure's presence
 * decides both the lead and the tail, so the two agree.
 */
#include "texts/verdict_words.h"

#include <array>

#include "texts/worded.h"

namespace {

struct OutcomeText {
  std::string_view words;
  std::string_view wordsFailedLater;  // a job through every cell is done, not complete
};

// In the order of Outcome.
constexpr std::array<OutcomeText, std::size(kOutcomes)> kOutcomeTexts = {{
    {"burn complete", "burn done"},
    {"burn finished with faults", "burn finished with faults"},
    {"burn ended early", "burn ended early"},
    {"burn refused", "burn refused"},
    {"read complete", "read done"},
    {"read ended early", "read ended early"},
    {"verify complete", "verify done"},
    {"verify found differences", "verify found differences"},
    {"verify ended early", "verify ended early"},
    {"blank check complete", "blank check done"},
    {"blank check found written cells", "blank check found written cells"},
    {"blank check ended early", "blank check ended early"},
    {"read found no card", "read found no card"},
    {"verify found no card", "verify found no card"},
    {"blank check found no card", "blank check found no card"},
    {"read found unstable cells", "read found unstable cells"},
    {"verify found unstable cells", "verify found unstable cells"},
    {"blank check found unstable cells", "blank check found unstable cells"},
}};

constexpr std::string_view kFailedLater = "{}, then the run failed";
constexpr std::string_view kTheFailure = "; the failure: {}exit code {}";

}  // namespace

std::string OutcomeLead(Outcome outcome, bool failedLater) {
  // The enum's value is the row number: a new Outcome needs its pair at the same place in
  // kOutcomeTexts as well as its entry in kOutcomes. A row left out at the end compiles and gives
  // empty words.
  const OutcomeText& text = kOutcomeTexts[static_cast<size_t>(outcome)];
  if (!failedLater) return std::string(text.words);
  return Worded(kFailedLater, {std::string(text.wordsFailedLater)});
}

std::string CellsCounted(long long count) { return Counted(count, kOneCell, kManyCells); }

std::string VerdictLine(Outcome outcome, const std::string& counts, const std::optional<LaterFailure>& failure) {
  std::string line = OutcomeLead(outcome, failure.has_value()) + ": " + counts;
  if (!failure) return line;
  // The separator goes with the reason, so an unknown reason with code 3 leaves "; the failure:
  // exit code 3".
  std::string why = failure->why.empty() ? "" : failure->why + "; ";
  return line + Worded(kTheFailure, {why, std::to_string(failure->code)});
}
