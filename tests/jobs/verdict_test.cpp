// The verdict's lines from a job's settings and tally, for what a whole run
// reaches only with much effort: the many passed-over cells, the counts of
// one, a file name that needs quoting, an early end with file concerns.
#include "jobs/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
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
  EXPECT_EQ(Verdict(), c.lines);
}

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

JobTally PassedOver(int32_t count, std::vector<uint16_t> named) {
  JobTally tally;
  tally.cellsVerified = 1;
  tally.cellsPassedOver = count;
  tally.firstPassedOver = std::move(named);
  return Completed(tally);
}

JobTally CellsRead(int32_t cells) {
  JobTally tally;
  tally.cellsRead = cells;
  return tally;
}

JobTally HexBurn(int32_t data, int32_t wide, int32_t extended, int32_t wrapped, bool endMissing) {
  JobTally tally;
  tally.dataRecords = data;
  tally.wideRecords = wide;
  tally.extendedAddresses = extended;
  tally.wrappedRecords = wrapped;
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
        VerdictCase{"OnePassedOver", 'B', Binary, "a.bin", 0, PassedOver(1, {0x1234}),
                    {"burn finished with faults: 1 cell burnt and verified; 1 cell passed over "
                     "after a failed verify: 1234h"}},
        VerdictCase{"EightNamedAndTheRestCounted", 'B', Binary, "a.bin", 0,
                    PassedOver(20, {1, 2, 3, 4, 5, 6, 7, 0xABCD}),
                    {"burn finished with faults: 1 cell burnt and verified; 20 cells passed over "
                     "after a failed verify: 0001h 0002h 0003h 0004h 0005h 0006h 0007h ABCDh and "
                     "12 more"}},
        VerdictCase{"EveryConcernInOneLine", 'B', Intel, "ROM.HEX", 0, Completed(HexBurn(3, 2, 2, 2, true)),
                    {"burn finished with faults: 0 cells burnt and verified",
                     "ROM.HEX: 2 S2/S3 data records skipped, only S1 records are burnt (srec_cat "
                     "ROM.HEX -Motorola -o ROM-s1.HEX -Motorola -Address_Length=2 "
                     "-Execution_Start_Address=0 rewrites them as S1); 2 Intel extended address "
                     "records ignored, the data went to their 16-bit addresses; 2 data records ran "
                     "past FFFFh and went on at 0000h; it has no end record, and every line of it "
                     "was read (srec_cat writes an end record only when given an execution start "
                     "address, e.g. -Execution_Start_Address=0)"}},
        // A file not read to its end cannot be said to lack data or its end.
        VerdictCase{"EndedEarlyWithAConcern", 'B', Motorola, "ROM.HEX", 0, Started(HexBurn(0, 1, 0, 0, true)),
                    {"burn ended early: 0 cells burnt and verified",
                     "ROM.HEX: 1 S2/S3 data record skipped, only S1 records are burnt (srec_cat "
                     "ROM.HEX -Motorola -o ROM-s1.HEX -Motorola -Address_Length=2 "
                     "-Execution_Start_Address=0 rewrites them as S1)"}},
        VerdictCase{"ANameThatNeedsQuoting", 'B', Motorola, "it's.HEX", 0, Completed(HexBurn(1, 1, 0, 0, false)),
                    {"burn finished with faults: 0 cells burnt and verified",
                     "it's.HEX: 1 S2/S3 data record skipped, only S1 records are burnt (srec_cat "
                     "'it'\\''s.HEX' -Motorola -o 'it'\\''s-s1.HEX' -Motorola -Address_Length=2 "
                     "-Execution_Start_Address=0 rewrites them as S1)"}},
        // A binary image has no records: none of them is missing.
        VerdictCase{"ABinaryBurnLacksNoRecords", 'B', Binary, "a.bin", 0, Completed(HexBurn(0, 0, 0, 0, false)),
                    {"burn complete: 0 cells burnt and verified"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
