// The verdict's lines from a job's settings, tally and end, for what a whole
// run reaches only with much effort: the many passed-over cells, the counts
// of one, a file name that needs quoting, an early end with file concerns, a
// failure after the job's last cell.
#include "jobs/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/run/program_end.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"

namespace {

struct VerdictCase {
  const char* name;
  char command;
  RecordFormat format;
  std::string file;
  uint16_t start;
  JobTally tally;
  std::vector<std::string> lines;
  ProgramEnd end = ProgramEnd{0};
};

JobTally Started(JobTally tally) {
  tally.started = true;
  return tally;
}

JobTally Completed(JobTally tally) {
  tally.completed = true;
  return Started(tally);
}

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {
 protected:
  void SetUp() override { ResetRuntimeFor({screen}); }
  FakeScreen screen;
};

TEST_P(VerdictTest, SaysWhatTheChipNowHolds) {
  const VerdictCase& c = GetParam();
  Settings.Command = c.command;
  Settings.Format = c.format;
  Settings.FileName = c.file;
  Settings.StartAddress = c.start;
  Tally = c.tally;
  EXPECT_EQ(Verdict(c.end), c.lines);
}

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

JobTally PassedOver(int32_t count, std::vector<CellDifference> named) {
  JobTally tally;
  tally.cellsVerified = 1;
  tally.cellsPassedOver = count;
  tally.firstPassedOver = std::move(named);
  return Completed(tally);
}

// Ended at the prompt of a cell whose verify failed.
JobTally Failing(CellDifference cell) {
  JobTally tally;
  tally.cellsVerified = 3;
  tally.failing = cell;
  return Started(tally);
}

const ProgramEnd kBreak{kExitBreak, EndKind::Break, "^C"};
const ProgramEnd kFullDisk{28, EndKind::RuntimeError, "Runtime error 028 at x.cpp:1.",
                           "console output: No space left on device"};

JobTally CellsRead(int32_t cells) {
  JobTally tally;
  tally.cellsRead = cells;
  return tally;
}

JobTally HexBurn(bool endMissing) {
  JobTally tally;
  tally.endRecordMissing = endMissing;
  return tally;
}

INSTANTIATE_TEST_SUITE_P(
    Tallies, VerdictTest,
    ::testing::Values(
        VerdictCase{"NoJobBegan", 'B', Binary, "a.bin", 0, CellsRead(0), {}},
        VerdictCase{"ReadOfNoCellEndedEarly", 'L', Binary, "a.bin", 0, Started(CellsRead(0)),
                    {"read ended early: no cell read"}},
        VerdictCase{"ReadOfTheLastCell", 'L', Tektronix, "a.hex", 0xFFFF, Completed(CellsRead(1)),
                    {"read complete: 1 cell (FFFFh) into a.hex (Tektronix records)"}},
        VerdictCase{"ReadEndedEarly", 'L', MosTechnology, "a.hex", 0x10, Started(CellsRead(2)),
                    {"read ended early: 2 cells (0010h to 0011h) read; a.hex is incomplete"}},
        VerdictCase{"OnePassedOver", 'B', Binary, "a.bin", 0, PassedOver(1, {{0x1234, 0x5A, 0x7B}}),
                    {"burn finished with faults: 1 cell burnt and verified; 1 cell passed over "
                     "after a failed verify: 1234h file 5Ah chip 7Bh"}},
        VerdictCase{"EightNamedAndTheRestCounted", 'B', Binary, "a.bin", 0,
                    PassedOver(20, {{1, 0, 0xFF}, {2, 0, 0xFF}, {3, 0, 0xFF}, {4, 0, 0xFF},
                                    {5, 0, 0xFF}, {6, 0, 0xFF}, {7, 0, 0xFF}, {0xABCD, 0x12, 0x13}}),
                    {"burn finished with faults: 1 cell burnt and verified; 20 cells passed over "
                     "after a failed verify: 0001h file 00h chip FFh; 0002h file 00h chip FFh; "
                     "0003h file 00h chip FFh; 0004h file 00h chip FFh; 0005h file 00h chip FFh; "
                     "0006h file 00h chip FFh; 0007h file 00h chip FFh; ABCDh file 12h chip 13h; "
                     "and 12 more"}},
        VerdictCase{"EndedAtAFailedVerify", 'B', Binary, "a.bin", 0, Failing({0x0003, 0x42, 0xC3}),
                    {"burn ended early: 3 cells burnt and verified; cell 0003h failed its verify: "
                     "file 42h chip C3h"}},
        // A failure after every cell was done: the first words say so, and
        // the line ends with it.
        VerdictCase{"BrokenOffAfterTheLastCell", 'B', Binary, "a.bin", 0, PassedOver(1, {{9, 1, 3}}),
                    {"burn finished with faults, then the run failed: 1 cell burnt and verified; "
                     "1 cell passed over after a failed verify: 0009h file 01h chip 03h; the "
                     "failure: a break (Ctrl-C or a signal); exit code 255"},
                    kBreak},
        VerdictCase{"ConsoleFullAfterTheRead", 'L', Binary, "a.bin", 0, Completed(CellsRead(2)),
                    {"read done, then the run failed: 2 cells (0000h to 0001h) into a.bin (binary "
                     "image); the failure: console output: No space left on device; exit code 28"},
                    kFullDisk},
        VerdictCase{"ABurnCompleteThenAFailure", 'B', Motorola, "ROM.HEX", 0,
                    Completed(HexBurn(true)),
                    {"burn done, then the run failed: 0 cells burnt and verified; the failure: "
                     "console output: No space left on device; exit code 28",
                     "ROM.HEX: it has no end record, and every line of it was read (srec_cat writes "
                     "an end record only when given an execution start address, e.g. "
                     "-Execution_Start_Address=0)"},
                    kFullDisk},
        // A failure before the job was through leaves the words of an early end.
        VerdictCase{"BrokenOffInTheRead", 'L', Binary, "a.bin", 0, Started(CellsRead(2)),
                    {"read ended early: 2 cells (0000h to 0001h) read; a.bin is incomplete"}, kBreak},
        // srec_cat ends every Intel and MOS Technology file with its end
        // record: there its lack is no srec_cat habit, and may be a cut.
        VerdictCase{"AnIntelFileWithoutItsEndRecord", 'B', Intel, "ROM.HEX", 0,
                    Completed(HexBurn(true)),
                    {"burn complete: 0 cells burnt and verified",
                     "ROM.HEX: it has no end record, and every line of it was read (srec_cat always "
                     "ends Intel records with one: the file may have been cut short)"}},
        VerdictCase{"AMosTechnologyFileWithoutItsEndRecord", 'V', MosTechnology, "ROM.HEX", 0,
                    Completed(HexBurn(true)),
                    {"verify complete: all 0 cells equal",
                     "ROM.HEX: it has no end record, and every line of it was read (srec_cat always "
                     "ends MOS Technology records with one: the file may have been cut short)"}},
        // A file not read to its end cannot be said to lack its end.
        VerdictCase{"EndedEarlyWithoutAnEndRecord", 'B', Motorola, "ROM.HEX", 0, Started(HexBurn(true)),
                    {"burn ended early: 0 cells burnt and verified"}},
        // A binary image has no records: none of them is missing.
        VerdictCase{"ABinaryBurnLacksNoRecords", 'B', Binary, "a.bin", 0, Completed(HexBurn(false)),
                    {"burn complete: 0 cells burnt and verified"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
