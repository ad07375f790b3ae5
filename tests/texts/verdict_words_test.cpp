/*
 * Checks how a verdict line is put together and that the README names the beginning of the line
 * for each entry of kOutcomes. The README search is built from kProgramName and OutcomeLead, so a
 * changed wording fails here until the README follows.
 */
#include "texts/verdict_words.h"

#include <gtest/gtest.h>

#include <string>

#include "support/whole_file.h"
#include "texts/notes.h"

namespace {

struct LineCase {
  Outcome outcome;
  std::optional<LaterFailure> failure;
  const char* line;
};

TEST(VerdictLineTest, TheOutcomeThenItsCountsThenALaterFailure) {
  const LineCase cases[] = {
      {Outcome::BurnComplete, std::nullopt, "burn complete: 3 cells"},
      {Outcome::BurnComplete, LaterFailure{"terminal modes not restored", 5},
       "burn done, then the run failed: 3 cells; the failure: terminal modes not restored; exit code 5"},
      {Outcome::BlankCheckComplete, LaterFailure{"", 255},
       "blank check done, then the run failed: 3 cells; the failure: exit code 255"},
      {Outcome::VerifyFoundDifferences, LaterFailure{"x", 28},
       "verify found differences, then the run failed: 3 cells; the failure: x; exit code 28"},
      {Outcome::ReadEndedEarly, std::nullopt, "read ended early: 3 cells"},
  };
  // A later failure changes the beginning too, from "burn complete" to "burn done, then the run
  // failed". With an empty failure text, only the exit code follows "the failure:".
  for (const LineCase& c : cases) EXPECT_EQ(VerdictLine(c.outcome, "3 cells", c.failure), c.line);
}

// A script finds the outcome by the line's beginning: the README's table
// names each one as the program writes it.
TEST(VerdictLineTest, TheReadmeNamesEveryOutcome) {
  std::string readme = ReadWholeFile(std::string(KELVARO_SOURCE_DIR) + "/README.md");
  for (Outcome outcome : kOutcomes) {
    std::string lead = "`" + std::string(kProgramName) + ": " + OutcomeLead(outcome, false) + ":`";
    EXPECT_NE(readme.find(lead), std::string::npos) << lead;
  }
}

}  // namespace
