// The hardware layer's bus and card operations against the simulated box and
// card: what the program sends is what the workbench understands.
#include <gtest/gtest.h>

#include <string>

#include "hardware/bus.h"
#include "hardware/card.h"
#include "hardware/interface.h"
#include "support/workbench_run.h"

namespace {

class HardwareOnWorkbench : public WorkbenchRunTest {};

TEST_F(HardwareOnWorkbench, BusTransfersReachTheCardsRegisters) {
  for (uint16_t settleCount : {1, 3}) {
    WorkbenchOptions options;
    options.slot = 9;
    Start(options, 0x378, settleCount);
    // The high digit is the slot and the low one the register, so 93h is register 3 of the card in
    // slot 9.
    BusWrite(0x93, 0x80);
    BusWrite(0x91, 0xA5);
    BusWrite(0x92, 0x3C);
    EXPECT_EQ(BusRead(0x91), 0xA5) << settleCount;
    EXPECT_EQ(BusRead(0x92), 0x3C) << settleCount;
    EXPECT_EQ(BusRead(0x81), 0xFF) << settleCount;  // slot 8 is empty
  }
}

TEST_F(HardwareOnWorkbench, ATransferTakesOneMicrosecondPerPortAccess) {
  Start(WorkbenchOptions{});
  uint64_t before = bench->SimulatedClock().Now();
  BusWrite(0x01, 0x00);
  // Eight port writes and three settle waits of three reads each make 17, the same steps as in
  // BusSequence::Write.
  EXPECT_EQ(bench->SimulatedClock().Now() - before, 8u + 3 * 3);
  before = bench->SimulatedClock().Now();
  BusRead(0x01);
  // Six writes, two status reads and the same three waits make 17 again.
  EXPECT_EQ(bench->SimulatedClock().Now() - before, 6u + 2 + 3 * 3);
}

// The cell is first brought to before; then value is burned with burnTime. verify is the result
// BurnCell must give, and after is what the cell must hold.
struct BurnCase {
  std::string what;
  uint8_t burnTime;
  uint8_t before, value;
  bool verify;
  uint8_t after;
};

TEST_F(HardwareOnWorkbench, CardOperationsProgramAndVerify) {
  // Burning only clears bits: F0h & 3Ch leaves 30h, which is not the 3Ch asked for, so BurnCell
  // gives false.
  const BurnCase cases[] = {
      {"erased cell", 1, 0xFF, 0x5A, true, 0x5A},
      {"bits only cleared", 50, 0xF0, 0x3C, false, 0x30},
      {"same value again", 50, 0x5A, 0x5A, true, 0x5A},
      {"no burn time", 0, 0xFF, 0x00, false, 0xFF},
  };
  for (const BurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbenchOptions options;
    options.slot = 4;
    options.boxPort = 2;
    Start(options, 0x278);
    // The starting contents are burned with a time of 50, so a case with burn time 0 gets them
    // too.
    SelectCard(4, 50);
    ASSERT_TRUE(BurnCell(0x1234, c.before));
    SelectCard(4, c.burnTime);
    EXPECT_EQ(BurnCell(0x1234, c.value), c.verify);
    EXPECT_EQ(ReadCell(0x1234), c.after);
    // Asks the chip directly, past the bus and the card.
    EXPECT_EQ(bench->Chip().Read(0x1234), c.after);
  }
}

}  // namespace
