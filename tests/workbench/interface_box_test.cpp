#include "workbench/interface_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bus_sequence.h"
#include "support/recording_port.h"
#include "workbench/printer_port.h"

namespace {

// A card that keeps what is written to its sixteen registers.
class RegisterCard : public SlotCard {
 public:
  RegisterCard() { registers.fill(0); }
  uint8_t ReadRegister(uint8_t index) override { return registers.at(index); }
  void WriteRegister(uint8_t index, uint8_t value) override {
    registers.at(index) = value;
    writes.push_back({index, value});
  }
  std::array<uint8_t, 16> registers;
  std::vector<std::pair<uint8_t, uint8_t>> writes;
};

class BoxTest : public testing::Test {
 protected:
  BoxTest() {
    box.Plug(2, card);
    port.Attach(box);
    machine.connector = &port;
  }
  InterfaceBox box;
  RegisterCard card;
  PrinterPort port;
  RecordingPort machine{{0x378, 0, 0}};  // the machine's only printer port
  BusSequence bus{machine};
};

TEST_F(BoxTest, TheProtocolsWriteSequenceWritesOnce) {
  bus.Write(0x25, 0xC3);
  ASSERT_EQ(card.writes.size(), 1u);
  EXPECT_EQ(card.writes[0], std::make_pair(uint8_t{5}, uint8_t{0xC3}));
}

TEST_F(BoxTest, WrittenRegistersReadBack) {
  const uint8_t values[] = {0x00, 0xFF, 0xA5, 0x5A, 0x0F, 0xF0, 0x81, 0x7E};
  uint8_t index = 0;
  for (uint8_t value : values) {
    bus.Write(static_cast<uint8_t>(0x20 | index), value);
    ++index;
  }
  index = 0;
  for (uint8_t value : values) {
    EXPECT_EQ(bus.Read(static_cast<uint8_t>(0x20 | index)), value) << int(index);
    ++index;
  }
}

TEST_F(BoxTest, AnEmptySlotReadsFFAndTakesNothing) {
  bus.Write(0x31, 0x00);
  EXPECT_EQ(bus.Read(0x31), 0xFF);
  EXPECT_EQ(bus.Read(0x00), 0xFF);
  EXPECT_TRUE(card.writes.empty());
}

TEST_F(BoxTest, SettleCountOfOneIsEnough) {
  bus.settleCount = 1;
  bus.Write(0x23, 0x96);
  EXPECT_EQ(bus.Read(0x23), 0x96);
}

// The box looks at pin levels only: bits 5..7 and the interrupt enable make
// no difference.
TEST_F(BoxTest, OnlyTheFourControlLinesCount) {
  for (uint8_t extra : {uint8_t{0x00}, uint8_t{0xE0}}) {
    BusControlValues& c = bus.control;
    for (uint8_t* value : {&c.idle, &c.registerStrobe, &c.writeSetUp, &c.writeStrobe, &c.writeEnd,
                           &c.readLow, &c.readHigh}) {
      *value = static_cast<uint8_t>((*value & 0x0F) | extra);
    }
    bus.Write(0x24, 0x6C);
    EXPECT_EQ(bus.Read(0x24), 0x6C) << std::hex << int(extra);
  }
}

// A wrong control value in the sequence shows as wrong data. Each case runs
// after a correct transfer of register 23h, so the box's register latch holds
// 23h; register 3 holds 33h and register 4 holds 11h.
struct WrongWriteCase {
  std::string what;
  std::function<void(BusControlValues&)> spoil;
  std::vector<std::pair<uint8_t, uint8_t>> writes;  // what reaches the card
};

TEST_F(BoxTest, AWrongControlValueInAWriteWritesWrongData) {
  const WrongWriteCase cases[] = {
      {"register strobe without Init", [](BusControlValues& c) { c.registerStrobe = 0x10; },
       {{3, 0x96}}},
      {"write strobe without Select In", [](BusControlValues& c) { c.writeStrobe = 0x13; }, {}},
      {"write strobe without Strobe", [](BusControlValues& c) { c.writeStrobe = 0x1A; }, {}},
      {"Select In low already at set-up", [](BusControlValues& c) { c.writeSetUp = 0x1B; },
       {{4, 0x24}}},
  };
  for (const WrongWriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    card.registers[3] = 0x33;
    card.registers[4] = 0x11;
    bus.control = BusControlValues{};
    bus.Read(0x23);
    card.writes.clear();
    c.spoil(bus.control);
    bus.Write(0x24, 0x96);
    EXPECT_EQ(card.writes, c.writes);
  }
}

struct WrongReadCase {
  std::string what;
  std::function<void(BusControlValues&)> spoil;
  uint8_t read;  // of register 4, which holds 96h
};

TEST_F(BoxTest, AWrongControlValueInAReadReadsWrongData) {
  const WrongReadCase cases[] = {
      {"register strobe without Init", [](BusControlValues& c) { c.registerStrobe = 0x10; }, 0x33},
      {"high half in place of the low", [](BusControlValues& c) { c.readLow = 0x18; }, 0x99},
      {"low half in place of the high", [](BusControlValues& c) { c.readHigh = 0x1A; }, 0x66},
      // Select In falls with Strobe low: a write of the register number 24h.
      {"low half with Strobe low", [](BusControlValues& c) { c.readLow = 0x1B; }, 0x2F},
      {"high half without Select In", [](BusControlValues& c) { c.readHigh = 0x12; }, 0xF6},
  };
  for (const WrongReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    card.registers[3] = 0x33;
    card.registers[4] = 0x96;
    bus.control = BusControlValues{};
    bus.Read(0x23);
    c.spoil(bus.control);
    EXPECT_EQ(bus.Read(0x24), c.read);
  }
}

}  // namespace
