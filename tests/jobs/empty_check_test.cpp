// A verify or a blank check that would compare or check no cell is refused
// before anything is sent: a "complete" over no cell would pass a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench_job_fixture.h"

namespace {

using EmptyCheckTest = BenchJobTest;

TEST_F(EmptyCheckTest, AVerifyOrBlankCheckOfNoCellIsRefused) {
  WriteWholeFile(chip, std::string(65536, '\xFF'));
  WriteWholeFile(dir.File("empty.bin"), "");
  std::string empty = dir.File("empty.bin");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
    std::string errors;  // after "kelvaro: refused: "
  } cases[] = {
      {{"1", "0", "V", "@empty.bin", "$100"}, "Datei ist leer.",
       "the image " + empty + " is empty: a verify of it compares no cell"},
      {{"1", "0", "P", "$1000", "0"}, "Ungültige Laenge.", "a length of 0: a blank check of that checks no cell"},
      {{"1", "0", "P", "$4000", "-1"}, "Ungültige Laenge.", "a length of -1: a blank check of that checks no cell"},
      {{"1", "0", "P", "$4000", "2147483647"}, "Ungültige Laenge.",
       "2147483647 cells from cell 16384 end past the largest 32-bit number and wrap: a blank check of "
       "that checks no cell"},
      {{"1", "0", "P", "$FFFF", "-5"}, "Ungültige Laenge.", "a length of -5: a blank check of that checks no cell"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "\x1b[2J\x1b[H\r\n" + c.message + "\r\n");
    EXPECT_EQ(run.errors, "kelvaro: refused: " + c.errors + "; nothing was done\n");
    EXPECT_EQ(ReadWholeFile(trace).find(" out "), std::string::npos);  // nothing sent
  }
}

// Their empty range stays a read's and a burn's, as ever.
TEST_F(EmptyCheckTest, AReadOrBurnOfNoCellStillRuns) {
  WriteWholeFile(dir.File("empty.bin"), "");
  WriteWholeFile(chip, std::string(65536, '\xFF'));
  EXPECT_EQ(Run({"1", "0", "B", "@empty.bin"}).exitCode, 0);
  EXPECT_EQ(Run({"1", "0", "L", "@none.bin", "0", "0"}).exitCode, 0);
}

}  // namespace
