// Whole burns on the workbench's chip whose cells take the datasheets'
// times: the work of the standard and the intelligent algorithm, on the
// simulated clock.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "sim_run.h"

namespace {

// Runs complete burns and judges them by the counters that StatsOf takes from stderr, by the
// messages, and by the bytes left in the chip file. Burn puts the command line together; BurnWhole
// adds the checks of a good burn and returns the counters, so that two burns can be compared. The
// chip file carries its cells from one run to the next within a test: a test removes it where a
// burn must start erased, and keeps it where a burn must meet cells already programmed.
constexpr size_t kWholeChip = 65536;

// What kelvaro-sim's --stats counted, by name, in microseconds for times.
using Stats = std::map<std::string, uint64_t>;

Stats StatsOf(const ProgramRun& run) {
  Stats stats;
  // The optional tail tells a time from a count: only a time has six decimals and the unit.
  std::regex line("kelvaro-sim: ([a-z ]+) ([0-9]+)(\\.([0-9]{6}) s)?");
  for (std::sregex_iterator it(run.errors.begin(), run.errors.end(), line), end; it != end; ++it) {
    uint64_t whole = std::stoull((*it)[2]);
    // Seconds and their six decimals join into whole microseconds: 12.000345 s gives 12 * 1000000
    // + 345 = 12000345. A count such as 35 stays as it is.
    stats[(*it)[1]] = (*it)[4].matched ? whole * 1000000 + std::stoull((*it)[4]) : whole;
  }
  return stats;
}

class IntelligentBurnTest : public ::testing::Test {
 protected:
  // Declared before the paths below, whose initializers call it.
  TempDir dir;
  std::string chip = dir.File("chip.bin");
  std::string image = dir.File("image.bin");

  // kelvaro-sim on the datasheets' 27512 (or the type) kept in chip.bin.
  ProgramRun Burn(const std::vector<std::string>& options, const std::vector<std::string>& arguments,
                  const std::string& type = "27512") {
    // What stands before the "--" is for the simulator, what follows is the burn program's own
    // command line; the options given to Burn land there.
    std::vector<std::string> command = {KELVARO_SIM, "--stats", "--type", type, "--chip", chip, "--"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"1", "0", "B"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunWithPipes(command, "\n");
  }

  // A burn that completes with every cell's margin; its stats.
  Stats BurnWhole(const std::vector<std::string>& options, const std::vector<std::string>& arguments) {
    ProgramRun run = Burn(options, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    Stats stats = StatsOf(run);
    // at() throws when a counter is missing, so a changed name in the output cannot pass for a
    // zero.
    EXPECT_EQ(stats.at("cells burnt without margin"), 0u) << run.errors;
    // The box's time is the pulses' and the port accesses'.
    uint64_t accounted = stats.at("pulse time") + stats.at("port accesses");
    EXPECT_NEAR(static_cast<double>(stats.at("simulated time")), static_cast<double>(accounted),
                0.05 * static_cast<double>(accounted));
    return stats;
  }
};

std::string HalfErased(size_t size) { return Pattern(size / 2) + Erased(size / 2); }

TEST_F(IntelligentBurnTest, TakesAFractionOfTheStandardsTimeAndLeavesNoCellWithoutMargin) {
  struct Case {
    const char* what;
    std::string bytes;
    uint64_t atMostOneIn;  // of the standard's time
  };
  const Case cases[] = {
      {"random bytes", Pattern(kWholeChip), 6},
      {"the upper half FFh", HalfErased(kWholeChip), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(image, c.bytes);
    // Both burns need an erased chip. Left in place, the standard burn's result would give the
    // intelligent one nothing but cells already right, and the comparison would mean nothing.
    std::remove(chip.c_str());
    Stats standard = BurnWhole({}, {image});
    std::remove(chip.c_str());
    Stats intelligent = BurnWhole({"--intelligent"}, {image});
    // Multiplying avoids a rounding division: with a factor of 6, a standard burn of 600 s allows
    // the intelligent one 100 s.
    EXPECT_LE(intelligent.at("simulated time") * c.atMostOneIn, standard.at("simulated time"));
    EXPECT_EQ(ReadWholeFile(chip), c.bytes);
  }
}

TEST_F(IntelligentBurnTest, RunAgainAfterAStopAtTheMiddleItCostsOnlyTheCellsLeft) {
  std::string bytes = Pattern(kWholeChip);
  WriteWholeFile(image, bytes);
  Stats whole = BurnWhole({"--intelligent"}, {image});
  std::remove(chip.c_str());
  // What a burn stopped at the middle had burnt.
  WriteWholeFile(dir.File("first-half.bin"), bytes.substr(0, kWholeChip / 2));
  // The chip file stays after this burn, so the next one finds the lower 32768 cells already
  // right.
  BurnWhole({"--intelligent"}, {dir.File("first-half.bin")});
  Stats again = BurnWhole({"--intelligent"}, {image});
  // At most 55 percent of a whole burn: half for the cells left, and a small allowance for going
  // over the others.
  EXPECT_LE(again.at("simulated time") * 100, whole.at("simulated time") * 55);
  EXPECT_EQ(ReadWholeFile(chip), bytes);
}

// The cells already right are the image's as much as those burnt: the
// checksums cover them all, as a read of the chip gives them.
TEST_F(IntelligentBurnTest, TheChecksumsCoverTheCellsAlreadyRight) {
  WriteWholeFile(image, HalfErased(4096));
  ProgramRun burn = Burn({"--intelligent"}, {image});
  ASSERT_EQ(burn.exitCode, 0) << burn.errors;
  ProgramRun read =
      RunWithPipes({KELVARO_SIM, "--chip", chip, "--", "1", "0", "L", dir.File("back.bin"), "0", "4096"}, "\n");
  ASSERT_EQ(read.exitCode, 0) << read.errors;
  // Makes sure that there is a checksum line over all 4096 cells, so the comparison below cannot
  // succeed on two empty texts.
  ASSERT_TRUE(read.checksums.starts_with("kelvaro: cells 0000h-0FFFh: ")) << read.checksums;
  EXPECT_EQ(burn.checksums, read.checksums);
}

TEST_F(IntelligentBurnTest, AHexFileIsReadOnceAndBurntAtItsRecordsCells) {
  std::string bytes = Pattern(32);
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  // The second record ends at 07FFh, the last cell of the 2048 in a 2716. The gap between the
  // records must not count as burnt: the message below names 32 cells, not the 1792 from 0100h to
  // 07FFh.
  std::string records = Record(Intel, 0x100, {data.begin(), data.begin() + 16}) +
                        Record(Intel, 0x7F0, {data.begin() + 16, data.end()}) + Line(EndRecord(Intel));
  WriteWholeFile(dir.File("ROM.HEX"), records);
  ProgramRun run = Burn({"--intelligent"}, {dir.File("ROM.HEX")}, "2716");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(StatsOf(run).at("cells burnt without margin"), 0u);
  std::string cells = ReadWholeFile(chip);
  EXPECT_EQ(cells.substr(0x100, 16), bytes.substr(0, 16));
  EXPECT_EQ(cells.substr(0x7F0, 16), bytes.substr(16));
  EXPECT_EQ(cells.substr(0, 0x100), Erased(0x100));
  EXPECT_NE(run.errors.find("kelvaro: burn complete: 32 cells burnt and verified; "), std::string::npos) << run.errors;
}

TEST_F(IntelligentBurnTest, AChipThatCannotTakeTheFileIsRefusedBeforeTheFirstPulse) {
  // Programming only turns ones into zeros, so just the two cells changed below stand in the way;
  // all others could take the file.
  std::string held = Erased(2048);
  held[0x10] = '\x7F';  // the file wants the top bit
  held[0x300] = '\x00';
  WriteWholeFile(chip, held);
  std::string bytes = Pattern(2048);
  bytes[0x10] = '\xF0';
  bytes[0x300] = '\x01';
  WriteWholeFile(image, bytes);
  ProgramRun run = Burn({"--intelligent"}, {image}, "2716");
  EXPECT_EQ(run.exitCode, 201);
  EXPECT_EQ(StatsOf(run).at("programming pulses"), 0u);
  EXPECT_EQ(ReadWholeFile(chip), held);
  EXPECT_NE(run.errors.find("kelvaro: burn refused: 2 cells hold a 0 where the file wants a 1, the chip is not "
                            "erased; nothing was burnt: 0010h file F0h chip 7Fh; 0300h file 01h chip 00h\n"),
            std::string::npos)
      << run.errors;
  // The check goes on to the last cell, 2047, instead of stopping at the first conflict at 0010h;
  // that is how the message can count both.
  EXPECT_EQ(JobRow(run, "Prüfe"), "Prüfe Speicherzelle 2047, nicht gelöscht.");
}

TEST_F(IntelligentBurnTest, TheStandardPulseTooShortForTheChipLeavesCellsWithoutMargin) {
  WriteWholeFile(image, Pattern(4096));
  // Calls Burn directly because BurnWhole expects no cell without margin. A count above zero here
  // also shows that the zeros expected elsewhere can fail.
  ProgramRun run = Burn({}, {image, "0", "2"});
  EXPECT_GT(StatsOf(run).at("cells burnt without margin"), 0u) << run.errors;
}

TEST_F(IntelligentBurnTest, ACellThatDoesNotHoldAfterTheLastPulseMeetsThePromptAndWGivesItAnotherRound) {
  WriteWholeFile(image, std::string(16, '\0'));
  // Built by hand, since Burn has no way to pass further simulator options such as the weak cell.
  std::vector<std::string> command = {KELVARO_SIM, "--stats", "--type", "2716", "--uniform", "1",
                                      "--weak", "5:4", "--chip", chip, "--", "--intelligent=3,2",
                                      "1", "0", "B", image};
  ProgramRun run = RunWithPipes(command, "\n", {{"(W)iederholen ?", "w"}});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // 15 cells of a pulse and the 2 ms one; cell 5 three pulses in vain, then one and the 2 ms one.
  EXPECT_EQ(StatsOf(run).at("programming pulses"), 15u * 2 + 3 + 2);
  // The average is 35 / 16 = 2.1875, shown as 2.19; the maximum of 5 is cell 5's 3 + 2 pulses over
  // both rounds.
  EXPECT_NE(run.errors.find("kelvaro: burn complete: 16 cells burnt and verified, 1 of them after more than one "
                            "attempt; 35 pulses, 2.19 per cell burnt, at most 5 at cell 0005h; 0 cells already "
                            "right, no pulse; "),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadWholeFile(chip).substr(0, 16), std::string(16, '\0'));
}

}  // namespace
