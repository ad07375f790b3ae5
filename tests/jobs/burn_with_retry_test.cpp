// One cell of a burn job on the workbench's chip, with an operator at the
// terminal answering the burn error prompts: what reaches the chip and what
// the tally counts for the verdict.
#include "jobs/burn_with_retry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hardware/card.h"
#include "jobs/job_tally.h"
#include "operator_at_terminal.h"
#include "platform/terminal/console.h"
#include "support/end_of.h"
#include "support/seen.h"
#include "support/workbench_run.h"

namespace {

class BurnWithRetryTest : public WorkbenchRunTest {
 protected:
  // The card in slot 0 of the box on printer port 1, the job's opening text
  // written; the operator answers the prompts with the keys.
  void StartBurn(const WorkbenchOptions& options, std::string answers, std::string typedAhead = "") {
    at = std::make_unique<OperatorAtTerminal>(screen, std::move(answers), std::move(typedAhead));
    keyboard = &at->keyboard;
    Start(options);
    SelectCard(0, 1);
    WriteText("Brenne Speicherzelle ");
  }
  // Burns the value into the cell; gives how often the value was taken.
  int Burn(uint16_t cell, uint8_t value) {
    int taken = 0;
    BurnWithRetry(cell, [&] {
      ++taken;
      return value;
    });
    return taken;
  }

  std::unique_ptr<OperatorAtTerminal> at;
};

TEST_F(BurnWithRetryTest, ARetryBurnsTheSameValueAgainUntilTheCellHoldsIt) {
  WorkbenchOptions options;
  options.weakCells = {{5, 3}};  // the third pulse takes
  StartBurn(options, "ww");
  EXPECT_EQ(Burn(5, 0x5A), 1);
  EXPECT_EQ(bench->Chip().Read(5), 0x5A);
  EXPECT_EQ(Count(screen.output, std::string(kBurnErrorPrompt)), 2u);
  EXPECT_EQ(Tally.cellsVerified, 1);
  EXPECT_EQ(Tally.cellsRetried, 1);
  EXPECT_EQ(Tally.cellsPassedOver, 0);
  EXPECT_FALSE(Tally.failing);  // it held in the end
  EXPECT_EQ(Shown(screen).Row(1), "Brenne Speicherzelle 5");
}

TEST_F(BurnWithRetryTest, GoingOnLeavesTheCellAndNamesOnlyTheFirstPassedOver) {
  WorkbenchOptions options;
  options.programmingVoltage = false;  // no cell takes a value
  const uint16_t cells = kPassedOverNamed + 2;
  StartBurn(options, std::string(cells, 'f'));
  for (uint16_t cell = 0; cell < cells; ++cell) EXPECT_EQ(Burn(cell, 0x00), 1);
  for (uint16_t cell = 0; cell < cells; ++cell) EXPECT_EQ(bench->Chip().Read(cell), 0xFF);
  EXPECT_EQ(Tally.cellsVerified, 0);
  EXPECT_EQ(Tally.cellsPassedOver, cells);
  // Each named with the byte it should hold and the one its verify read.
  ASSERT_EQ(Tally.firstPassedOver.size(), kPassedOverNamed);
  for (uint16_t cell = 0; cell < kPassedOverNamed; ++cell) {
    EXPECT_EQ(Tally.firstPassedOver[cell].cell, cell);
    EXPECT_EQ(Tally.firstPassedOver[cell].expected, 0x00);
    EXPECT_EQ(Tally.firstPassedOver[cell].held, 0xFF);
  }
  EXPECT_FALSE(Tally.failing);
}

// The cell on the screen is burnt and counted before the Esc test ends the job.
TEST_F(BurnWithRetryTest, EscTypedDuringTheBurnEndsTheJobAfterTheCell) {
  StartBurn(WorkbenchOptions{}, "", "\x1b");
  EXPECT_EQ(EndOf([&] { Burn(0x10, 0x42); }).code, 0);
  EXPECT_EQ(bench->Chip().Read(0x10), 0x42);
  EXPECT_EQ(Tally.cellsVerified, 1);
  EXPECT_TRUE(screen.output.ends_with("16, abgebrochen\r\n")) << screen.output;
}

// "a" at the prompt ends the job: the cell is neither verified nor passed
// over, but held as the one that failed, with its bytes.
TEST_F(BurnWithRetryTest, AbortingAtThePromptCountsTheCellNowhere) {
  WorkbenchOptions options;
  options.programmingVoltage = false;
  StartBurn(options, "a");
  EXPECT_EQ(EndOf([&] { Burn(7, 0x00); }).code, 0);
  EXPECT_EQ(Tally.cellsVerified, 0);
  EXPECT_EQ(Tally.cellsPassedOver, 0);
  EXPECT_TRUE(Tally.firstPassedOver.empty());
  ASSERT_TRUE(Tally.failing);
  EXPECT_EQ(Tally.failing->cell, 7);
  EXPECT_EQ(Tally.failing->expected, 0x00);
  EXPECT_EQ(Tally.failing->held, 0xFF);
}

}  // namespace
