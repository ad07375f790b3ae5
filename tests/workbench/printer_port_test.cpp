/*
 * Checks the simulated printer port between its two sides: the registers a program uses and the
 * pin levels a peripheral sees and drives. PinProbe plays the peripheral and keeps every set of
 * outputs it is told of, starting with one at Attach, so a test looks at the newest entry after
 * its write. In the other direction, the port turns the levels that the probe drives into the
 * status register's value.
 */
#include "workbench/printer_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sees the port's outputs and drives the status pins a test sets.
class PinProbe : public PortPeripheral {
 public:
  void OutputsChanged(const PortOutputPins& pins) override { seen.push_back(pins); }
  PortInputPins Inputs() override { return drive; }
  std::vector<PortOutputPins> seen;
  PortInputPins drive;
};

// Bits 0, 1 and 3 drive Strobe, AutoFeed and Select In inverted, bit 2 drives Init as it is, and
// the higher bits move none of these pins. So 1Ah, with bits 1, 3 and 4 set, leaves Strobe high
// and the other three low.
struct ControlCase {
  uint8_t control;
  bool strobe, autoFeed, init, selectIn;  // pin levels, true for high
};

TEST(PrinterPort, ControlBitsGiveThePinLevelsOfTheBusTable) {
  const ControlCase cases[] = {
      {0x10, true, true, false, true},    {0x14, true, true, true, true},
      {0x12, true, false, false, true},   {0x1B, false, false, false, false},
      {0x13, false, false, false, true},  {0x1A, true, false, false, false},
      {0x18, true, true, false, false},   {0x00, true, true, false, true},
      {0x0F, false, false, true, false},  {0xE0, true, true, false, true},
  };
  for (const ControlCase& c : cases) {
    PrinterPort port;
    PinProbe probe;
    port.Attach(probe);
    port.Write(PrinterPort::kControlRegister, c.control);
    // One entry comes from Attach and one from the control write.
    ASSERT_EQ(probe.seen.size(), 2u);
    const PortOutputPins& pins = probe.seen.back();
    EXPECT_EQ(pins.strobe, c.strobe) << std::hex << int(c.control);
    EXPECT_EQ(pins.autoFeed, c.autoFeed) << std::hex << int(c.control);
    EXPECT_EQ(pins.init, c.init) << std::hex << int(c.control);
    EXPECT_EQ(pins.selectIn, c.selectIn) << std::hex << int(c.control);
  }
}

TEST(PrinterPort, DataLinesFollowTheDataRegister) {
  PrinterPort port;
  PinProbe probe;
  port.Attach(probe);
  port.Write(PrinterPort::kDataRegister, 0xA5);
  EXPECT_EQ(probe.seen.back().data, 0xA5);
}

struct StatusCase {
  PortInputPins pins;
  uint8_t status;
};

TEST(PrinterPort, StatusRegisterShowsThePinsWithBusyInverted) {
  // Starts from the default, all pins high, and lowers the one pin named by the member pointer.
  auto allHighBut = [](bool PortInputPins::*pin) {
    PortInputPins pins;
    pins.*pin = false;
    return pins;
  };
  // All pins high give 78h: bits 3 to 6 set, and bit 7 clear because Busy is inverted. Lowering
  // Ack takes away 40h and leaves 38h, while lowering Busy adds 80h and gives F8h.
  const StatusCase cases[] = {
      {PortInputPins{}, 0x78},
      {PortInputPins{false, false, false, false, false}, 0x80},
      {allHighBut(&PortInputPins::busy), 0xF8},
      {allHighBut(&PortInputPins::ack), 0x38},
      {allHighBut(&PortInputPins::paperEnd), 0x58},
      {allHighBut(&PortInputPins::select), 0x68},
      {allHighBut(&PortInputPins::error), 0x70},
  };
  for (const StatusCase& c : cases) {
    PrinterPort port;
    PinProbe probe;
    probe.drive = c.pins;
    port.Attach(probe);
    EXPECT_EQ(port.Read(PrinterPort::kStatusRegister), c.status);
  }
}

TEST(PrinterPort, UndrivenPinsReadHigh) {
  PrinterPort port;
  EXPECT_EQ(port.Read(PrinterPort::kStatusRegister), 0x78);
}

TEST(PrinterPort, RegistersReadBackAndStatusTakesNoWrite) {
  PrinterPort port;
  PinProbe probe;
  port.Attach(probe);
  port.Write(PrinterPort::kDataRegister, 0x5A);
  port.Write(PrinterPort::kControlRegister, 0x1B);
  port.Write(PrinterPort::kStatusRegister, 0x00);
  EXPECT_EQ(port.Read(PrinterPort::kDataRegister), 0x5A);
  EXPECT_EQ(port.Read(PrinterPort::kControlRegister), 0x1B);
  EXPECT_EQ(port.Read(PrinterPort::kStatusRegister), 0x78);
  EXPECT_EQ(probe.seen.size(), 3u);  // attach, data, control: the status write changed no pin
}

}  // namespace
