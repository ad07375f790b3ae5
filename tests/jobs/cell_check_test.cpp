// A verify's and a blank check's look at one cell, on the workbench's chip:
// what counts as differing, what a burn could still mend, and how the check
// ends.
#include "jobs/cell_check.h"

#include <gtest/gtest.h>

#include "hardware/card.h"
#include "jobs/job_end.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/terminal/console.h"
#include "support/end_of.h"
#include "support/workbench_run.h"

namespace {

class CellCheckTest : public WorkbenchRunTest {
 protected:
  void SetUp() override {
    Start(WorkbenchOptions{});
    SelectCard(0, 1);
  }
  // The chip's cell made to hold the value.
  void Hold(uint16_t cell, uint8_t value) { bench->Chip().Pulse(cell, value, 100000); }
};

TEST_F(CellCheckTest, ACellDiffersUnlessItHoldsTheByteAndCanBeMendedWhenNoBitMustBeSet) {
  struct Case {
    uint8_t held, expected;
    bool differs, burnable;
  };
  const Case cases[] = {
      {0xFF, 0xFF, false, false}, {0x5A, 0x5A, false, false},
      {0xFF, 0x5A, true, true},   {0x5A, 0x50, true, true},  // a burn clears the bits left over
      {0x5A, 0xFF, true, false},  {0x50, 0x5A, true, false},  // a bit to set again: only an erase
  };
  uint16_t cell = 0x100;
  int32_t differing = 0, burnable = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.held) << " against " << int(c.expected));
    Hold(cell, c.held);
    CheckCell(cell, c.expected);
    differing += c.differs;
    burnable += c.differs && c.burnable;
    EXPECT_EQ(Tally.cellsDiffering, differing);
    EXPECT_EQ(Tally.cellsStillBurnable, burnable);
    if (c.differs) {
      ASSERT_FALSE(Tally.firstDiffering.empty());
      const CellDifference& last = Tally.firstDiffering.back();
      EXPECT_EQ(last.cell, cell);
      EXPECT_EQ(last.expected, c.expected);
      EXPECT_EQ(last.held, c.held);
    }
    ++cell;
  }
  EXPECT_EQ(Tally.cellsCompared, 6);
}

TEST_F(CellCheckTest, OnlyTheFirstDifferingCellsAreNamedButAllAreCounted) {
  const uint16_t cells = kDifferingNamed + 3;
  for (uint16_t cell = 0; cell < cells; ++cell) CheckCell(cell, 0x00);  // the chip is erased
  EXPECT_EQ(Tally.cellsDiffering, cells);
  ASSERT_EQ(Tally.firstDiffering.size(), kDifferingNamed);
  EXPECT_EQ(Tally.firstDiffering.back().cell, kDifferingNamed - 1);
}

TEST_F(CellCheckTest, TheCheckEndsWithTheDifferenceCodeOnlyWhenACellDiffered) {
  Settings.Command = 'V';
  CheckCell(0, 0xFF);
  EXPECT_EQ(EndOf(FinishJob).code, kNoEnd);
  EXPECT_TRUE(Tally.completed);
  CheckCell(1, 0x00);
  EXPECT_EQ(EndOf(FinishJob).code, kExitDifferenceFound);
  FlushConsole();
  EXPECT_EQ(screen.output, ", fertig.\r\n, 1 Zelle verschieden.\r\n");
}

}  // namespace
