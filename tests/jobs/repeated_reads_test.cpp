// Reads that can be trusted on old chips: --reads=N reads each cell N
// times, names the cells that read differently with their readings, takes
// what most reads gave, and ends with its own exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_job_fixture.h"
#include "sim_run.h"
#include "texts/exit_codes.h"

namespace {

class RepeatedReadsTest : public BenchJobTest {
 protected:
  RepeatedReadsTest() {
    std::string cells(65536, '\xFF');
    cells.replace(0x100, image.size(), image);
    WriteWholeFile(chip, cells);
    WriteWholeFile(dir.File("image.bin"), image);
    std::string other = image;
    other[3] = '\x00';
    WriteWholeFile(dir.File("other.bin"), other);
  }
  const std::string image = std::string("\x5A\x12\x34\x56\x78\x9A\xBC\xDE", 8);
  // Cell 0100h's bits 7 and 0 flicker, as does erased cell 0200h's bit 0.
  const std::vector<std::string> flickering = {"--unstable", "$100:$81", "--unstable", "$200:1"};
};

TEST_F(RepeatedReadsTest, CellsThatReadDifferentlyAreNamedAndTakenAsMostReadsGaveThem) {
  const std::string named = "1 cell read differently in 3 reads each, taken as most reads gave them: 0100h read 5Ah "
                            "DBh 5Ah";
  const struct {
    std::vector<std::string> job;
    int code;
    std::string row;
    std::string verdict;
  } cases[] = {
      {{"--reads=3", "1", "0", "L", "@out.bin", "$100", "8"}, kExitUnstableCells,
       "Lese Speicherzelle 263, 1 Zelle instabil.",
       "kelvaro: read found unstable cells: 8 cells (0100h to 0107h) into " + dir.File("out.bin") +
           " (binary image); " + named},
      {{"--reads=3", "1", "0", "V", "@image.bin", "$100"}, kExitUnstableCells,
       "Vergleiche Speicherzelle 263, 1 Zelle instabil.",
       "kelvaro: verify found unstable cells: all 8 cells equal; " + named},
      {{"--reads=3", "1", "0", "V", "@other.bin", "$100"}, kExitUnstableCells,
       "Vergleiche Speicherzelle 263, 1 Zelle verschieden, 1 instabil.",
       "kelvaro: verify found differences: 1 of 8 cells compared differ, 1 of them could still be burnt without "
       "an erase: 0103h file 00h chip 56h; " + named},
      {{"--reads=2", "1", "0", "P", "$1FF", "2"}, kExitUnstableCells, "Prüfe Speicherzelle 512, 1 Zelle instabil.",
       "kelvaro: blank check found unstable cells: all 2 cells erased; 1 cell read differently in 2 reads each, "
       "taken as most reads gave them: 0200h read FFh FEh"},
      // One read each, as ever: the first reading.
      {{"1", "0", "L", "@out.bin", "$100", "8"}, kExitDone, "Lese Speicherzelle 263, fertig.",
       "kelvaro: read complete: 8 cells (0100h to 0107h) into " + dir.File("out.bin") + " (binary image)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
    std::remove(dir.File("out.bin").c_str());
    ProgramRun run = Run(c.job, "\n", {}, flickering);
    EXPECT_EQ(run.exitCode, c.code) << run.output;
    EXPECT_EQ(JobRow(run, c.row.substr(0, c.row.find(' '))), c.row);
    EXPECT_EQ(run.errors, c.verdict + "\n");
    if (c.job[3] == "L") {
      EXPECT_EQ(ReadWholeFile(dir.File("out.bin")), image);
    }
  }
}

// The option comes first; a count out of range, and a burn, are refused
// before anything is sent.
TEST_F(RepeatedReadsTest, TheOptionIsRefusedOutOfRangeAndForABurn) {
  const struct {
    std::vector<std::string> arguments;
    std::string errors;  // after "kelvaro: refused: "
  } cases[] = {
      {{"--reads=0", "1", "0", "L", "@out.bin", "0", "1"}, "option \"--reads=0\": N is no number 1 to 9"},
      {{"--reads=10", "1", "0", "P", "0", "1"}, "option \"--reads=10\": N is no number 1 to 9"},
      {{"--reads=x", "1", "0", "P", "0", "1"}, "option \"--reads=x\": N is no number 1 to 9"},
      {{"--reads=", "1"}, "option \"--reads=\": N is no number 1 to 9"},
      {{"--reads=3", "1", "0", "B", "@image.bin"},
       "option \"--reads=3\": a burn reads each cell once, in its verify: the option is for a read, a verify or "
       "a blank check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, kExitRefused);
    EXPECT_EQ(run.output, "\x1b[2J\x1b[H\r\nUngültige Option.\r\n");
    EXPECT_EQ(run.errors, "kelvaro: refused: " + c.errors + "; nothing was done\n");
    EXPECT_EQ(ReadWholeFile(trace).find(" out "), std::string::npos);
  }
}

// Taken off, the option leaves the command line as ever: the usage screen
// below four arguments, and a burn with one read.
TEST_F(RepeatedReadsTest, TheRestIsTheCommandLineAsEver) {
  EXPECT_NE(Run({"--reads=3", "1", "0", "L"}).output.find("KELVARO Port Slot P Start Laenge"), std::string::npos);
  EXPECT_EQ(Run({"--reads=1", "1", "0", "B", "@image.bin", "$300"}).exitCode, kExitDone);
}

}  // namespace
