/*
 * Works the simulated 8255 card through register writes and checks what the ports and the chip
 * then hold. The fixture joins a clock, an EPROM and the card; the two sequence helpers burn and
 * read a cell as a program would. A pulse begins with the data write to port A under mode 80h and
 * ends at the next mode word or address change, and the time the test lets pass on the clock in
 * between decides whether the cell takes it.
 */
#include "workbench/card_8255.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint8_t kPortA = 0, kPortB = 1, kPortC = 2, kControl = 3;

class CardTest : public testing::Test {
 protected:
  // The minimum is in microseconds but the clock's delays are in milliseconds, so the default burn
  // of 1 ms is exactly the 1000 needed.
  explicit CardTest(uint32_t size = 64 * 1024, uint32_t minimumPulseUs = 1000)
      : eprom(size, minimumPulseUs), card(eprom, clock) {}

  // The card operations' register sequences, with the programming time as
  // the wait between the data write and the mode word 90h.
  uint8_t ReadCellSequence(uint16_t address) {
    // The mode word has to come before the address, because a mode set clears the output latches
    // and would wipe an address written earlier.
    card.WriteRegister(kControl, 0x90);
    card.WriteRegister(kPortB, static_cast<uint8_t>(address));
    card.WriteRegister(kPortC, static_cast<uint8_t>(address >> 8));
    uint8_t value = card.ReadRegister(kPortA);
    card.WriteRegister(kControl, 0x9B);
    return value;
  }
  // Returns whether the cell reads back as the value. False is a proper outcome for a value that
  // needs a cleared bit set again.
  bool BurnCellSequence(uint16_t address, uint8_t value, unsigned milliseconds = 1) {
    card.WriteRegister(kControl, 0x80);
    card.WriteRegister(kPortB, static_cast<uint8_t>(address));
    card.WriteRegister(kPortC, static_cast<uint8_t>(address >> 8));
    // Last of the four writes, since it starts the pulse and a later address write would end it.
    card.WriteRegister(kPortA, value);
    clock.Delay(milliseconds);
    // The first write of the read sequence, mode word 90h, is what ends the pulse, so the delay
    // above is the whole programming time.
    return ReadCellSequence(address) == value;
  }

  // The card works on the chip and the clock, so both are declared before it and outlive it.
  SimClock clock;
  Eprom eprom;
  Card8255 card;
};

struct DirectionCase {
  uint8_t mode;
  uint8_t a, b, c;  // read after 12h, 34h, 56h are written to A, B, C
};

TEST_F(CardTest, ModeWordsSetThePortsDirections) {
  // Port C gives the high and port B the low address byte, so the 56h and 34h written below select
  // this cell, and the row for mode 90h reads its 42h through port A.
  BurnCellSequence(0x5634, 0x42);
  const DirectionCase cases[] = {
      {0x80, 0x12, 0x34, 0x56},  // all outputs: the latches
      {0x9B, 0xFF, 0xFF, 0xFF},  // all inputs: nothing drives them
      {0x90, 0x42, 0x34, 0x56},  // A in, address out: the cell
      {0x81, 0x12, 0x34, 0x5F},  // port C's low half an input
      {0x88, 0x12, 0x34, 0xF6},  // port C's high half an input
      {0x92, 0xFF, 0xFF, 0x56},  // B an input: no full address, A undriven
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    // Clears the latches of the row before, so a row does not depend on its place in the table.
    // With 81h port C reads 5Fh: the 5 from its latch, the F from the undriven low half.
    card.WriteRegister(kControl, c.mode);
    card.WriteRegister(kPortA, 0x12);
    card.WriteRegister(kPortB, 0x34);
    card.WriteRegister(kPortC, 0x56);
    EXPECT_EQ(card.ReadRegister(kPortA), c.a);
    EXPECT_EQ(card.ReadRegister(kPortB), c.b);
    EXPECT_EQ(card.ReadRegister(kPortC), c.c);
  }
}

TEST_F(CardTest, AModeSetClearsTheOutputLatches) {
  card.WriteRegister(kControl, 0x80);
  card.WriteRegister(kPortA, 0x12);
  card.WriteRegister(kPortB, 0x34);
  card.WriteRegister(kPortC, 0x56);
  // The same mode as before, so the zeros can come only from the mode set itself.
  card.WriteRegister(kControl, 0x80);
  EXPECT_EQ(card.ReadRegister(kPortA), 0x00);
  EXPECT_EQ(card.ReadRegister(kPortB), 0x00);
  EXPECT_EQ(card.ReadRegister(kPortC), 0x00);
}

TEST_F(CardTest, TheControlRegisterAndRegisters4To15DriveNothing) {
  card.WriteRegister(kControl, 0x80);
  card.WriteRegister(kPortB, 0x34);
  for (uint8_t index = 3; index < 16; ++index) {
    EXPECT_EQ(card.ReadRegister(index), 0xFF) << int(index);
    // Register 3 is left out because 00h there is a valid control word, which clears bit 0 of port
    // C.
    if (index > 3) card.WriteRegister(index, 0x00);
  }
  EXPECT_EQ(card.ReadRegister(kPortB), 0x34);  // no mode set came through them
}

TEST_F(CardTest, AControlWordWithBit7ClearSetsOrClearsOnePortCBit) {
  card.WriteRegister(kControl, 0x80);
  // Bits 3 to 1 of the word number the port C bit and bit 0 is its new level: 0Fh is bit 7 to 1,
  // 05h is bit 2 to 1, together 84h.
  card.WriteRegister(kControl, 0x0F);  // bit 7 set
  card.WriteRegister(kControl, 0x05);  // bit 2 set
  EXPECT_EQ(card.ReadRegister(kPortC), 0x84);
  card.WriteRegister(kControl, 0x0E);  // bit 7 cleared
  EXPECT_EQ(card.ReadRegister(kPortC), 0x04);
}

struct ProgrammingCase {
  uint8_t before, value, after;
  bool verify;
};

// The cell ends as the AND of its old content and the value, and the verify holds only if that
// equals the value: F0h and 0Fh leave 00h, which fails, while AAh and 0Ah leave 0Ah.
TEST_F(CardTest, ProgrammingCanOnlyClearBits) {
  const ProgrammingCase cases[] = {
      {0xFF, 0x00, 0x00, true},  {0xFF, 0xA5, 0xA5, true},  {0xFF, 0xFF, 0xFF, true},
      {0xA5, 0xA5, 0xA5, true},  {0xAA, 0x0A, 0x0A, true},  {0xF0, 0x0F, 0x00, false},
      {0x00, 0xFF, 0x00, false}, {0x0F, 0x3C, 0x0C, false}, {0x81, 0x7E, 0x00, false},
  };
  uint16_t address = 0x1000;
  for (const ProgrammingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.value));
    // A programmed cell can't go back to FFh, so each row takes a new one. Going upwards also
    // keeps the neighbour checked below unused until the next row.
    ++address;
    ASSERT_TRUE(BurnCellSequence(address, c.before));
    EXPECT_EQ(BurnCellSequence(address, c.value), c.verify);
    EXPECT_EQ(ReadCellSequence(address), c.after);
    EXPECT_EQ(ReadCellSequence(address + 1), 0xFF);  // the neighbour stays erased
  }
}

TEST_F(CardTest, ThePulseEndsAtTheNextModeWord) {
  card.WriteRegister(kControl, 0x80);
  card.WriteRegister(kPortB, 0x20);
  card.WriteRegister(kPortC, 0x00);
  card.WriteRegister(kPortA, 0x00);
  card.WriteRegister(kControl, 0x90);
  clock.Delay(5);  // after the pulse: does not count
  card.WriteRegister(kControl, 0x9B);
  EXPECT_EQ(ReadCellSequence(0x20), 0xFF);
  // The pulse is counted although it was too short to change the cell.
  EXPECT_EQ(eprom.PulseCount(), 1u);
}

TEST_F(CardTest, AnAddressChangeEndsThePulse) {
  card.WriteRegister(kControl, 0x80);
  card.WriteRegister(kPortB, 0x20);
  card.WriteRegister(kPortC, 0x00);
  card.WriteRegister(kPortA, 0x00);
  card.WriteRegister(kPortB, 0x21);
  clock.Delay(5);
  card.WriteRegister(kControl, 0x90);
  EXPECT_EQ(ReadCellSequence(0x20), 0xFF);
  // The new address stays erased too: changing it ends the old pulse without starting another,
  // though the wait of 5 ms would have been enough.
  EXPECT_EQ(ReadCellSequence(0x21), 0xFF);
}

TEST_F(CardTest, NoPulseWithoutModeWord80h) {
  card.WriteRegister(kControl, 0x90);  // port A an input
  card.WriteRegister(kPortB, 0x20);
  card.WriteRegister(kPortC, 0x00);
  card.WriteRegister(kPortA, 0x00);
  clock.Delay(5);
  card.WriteRegister(kControl, 0x9B);
  // With port A as an input the data write drives nothing to the chip, so no pulse starts at all.
  EXPECT_EQ(eprom.PulseCount(), 0u);
  EXPECT_EQ(ReadCellSequence(0x20), 0xFF);
}

class SmallChipCardTest : public CardTest {
 protected:
  SmallChipCardTest() : CardTest(2048, 1000) {}
};

// A chip of 2048 cells decodes 11 address lines: 1234h and FA34h both come down to 0234h modulo
// 800h.
TEST_F(SmallChipCardTest, UpperAddressLinesGoNowhere) {
  ASSERT_TRUE(BurnCellSequence(0x1234, 0x5A));
  EXPECT_EQ(ReadCellSequence(0x0234), 0x5A);
  EXPECT_EQ(ReadCellSequence(0xFA34), 0x5A);
  EXPECT_EQ(ReadCellSequence(0x0235), 0xFF);
}

struct PulseCase {
  bool voltage;
  uint32_t minimumUs;
  unsigned delayMs;
  bool programs;
};

// The minimum itself is long enough: 50 ms programs at 50000 us but not at 50001. Without voltage
// even 50 ms changes nothing, yet each row still counts one pulse.
TEST(CardPulse, APulseProgramsWithVoltageAndLongEnough) {
  const PulseCase cases[] = {
      {true, 1000, 1, true},   {true, 1000, 0, false}, {true, 2000, 1, false},
      {true, 2000, 2, true},   {false, 1000, 50, false}, {true, 0, 0, true},
      {true, 50000, 50, true}, {true, 50001, 50, false},
  };
  for (const PulseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.minimumUs) + " us, " + std::to_string(c.delayMs) + " ms");
    // Clock, chip and card are new for each row, which keeps the pulse count at 1 and the cell
    // erased at the start.
    SimClock clock;
    Eprom eprom(64 * 1024, c.minimumUs);
    eprom.SetProgrammingVoltage(c.voltage);
    Card8255 card(eprom, clock);
    card.WriteRegister(kControl, 0x80);
    card.WriteRegister(kPortB, 0x34);
    card.WriteRegister(kPortC, 0x12);
    card.WriteRegister(kPortA, 0x00);
    clock.Delay(c.delayMs);
    card.WriteRegister(kControl, 0x90);
    EXPECT_EQ(eprom.Read(0x1234), c.programs ? 0x00 : 0xFF);
    EXPECT_EQ(eprom.PulseCount(), 1u);
  }
}

}  // namespace
