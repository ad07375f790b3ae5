/*
 * Tests the chip model directly with pulses and reads, without the card. A pulse is effective if
 * the voltage is on and it lasts the minimum time; it can then only clear bits, in the cell at the
 * address modulo the size.
 */
#include "workbench/eprom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kLongEnough = 1000;
// One below the minimum of 1000 that the chips in these tests are built with.
constexpr uint64_t kTooShort = 999;

TEST(Eprom, StartsErased) {
  Eprom eprom(2048, 1000);
  EXPECT_EQ(eprom.Size(), 2048u);
  for (uint32_t address = 0; address < 2048; ++address) ASSERT_EQ(eprom.Read(address), 0xFF);
}

TEST(Eprom, TellsOnceOfTheFirstAddressPastItsSize) {
  Eprom eprom(2048, 1000);
  std::vector<uint16_t> notices;
  eprom.OnWrap([&](uint16_t address) { notices.push_back(address); });
  eprom.Pulse(0x7FF, 0x00, kLongEnough);
  EXPECT_EQ(eprom.Read(0x7FF), 0x00);
  EXPECT_TRUE(notices.empty());
  eprom.Pulse(0x800, 0x12, kLongEnough);
  EXPECT_EQ(eprom.Read(0x000), 0x12);  // the address wrapped
  EXPECT_EQ(eprom.Read(0x900), 0xFF);
  // 900h lies past the end too, but just the first such address is reported; 7FFh is the last real
  // cell.
  EXPECT_EQ(notices, std::vector<uint16_t>{0x800});
}

TEST(Eprom, AWeakCellTakesOnlyItsNthEffectivePulse) {
  Eprom eprom(64 * 1024, 1000);
  eprom.MakeWeak(0x10, 3);
  eprom.Pulse(0x10, 0x00, kLongEnough);
  eprom.Pulse(0x10, 0x00, kTooShort);  // would not program anyway: not counted
  eprom.Pulse(0x10, 0x00, kLongEnough);
  EXPECT_EQ(eprom.Read(0x10), 0xFF);
  eprom.Pulse(0x11, 0x00, kLongEnough);  // a neighbour is not weak
  EXPECT_EQ(eprom.Read(0x11), 0x00);
  // The third effective pulse programs its own value; the two lost ones leave no trace.
  eprom.Pulse(0x10, 0x0F, kLongEnough);
  EXPECT_EQ(eprom.Read(0x10), 0x0F);
  eprom.Pulse(0x10, 0x00, kLongEnough);  // from then on every pulse
  EXPECT_EQ(eprom.Read(0x10), 0x00);
}

TEST(Eprom, WithoutVoltagePulsesDoNotCountForAWeakCell) {
  Eprom eprom(64 * 1024, 1000);
  eprom.MakeWeak(0x10, 2);
  eprom.SetProgrammingVoltage(false);
  eprom.Pulse(0x10, 0x00, kLongEnough);
  eprom.SetProgrammingVoltage(true);
  // Counts as the first of two, since the pulse without voltage did not.
  eprom.Pulse(0x10, 0x00, kLongEnough);
  EXPECT_EQ(eprom.Read(0x10), 0xFF);
  eprom.Pulse(0x10, 0x00, kLongEnough);
  EXPECT_EQ(eprom.Read(0x10), 0x00);
}

TEST(Eprom, CountsEveryPulseAndEachChangedCellOnce) {
  Eprom eprom(2048, 1000);
  eprom.Pulse(0x005, 0xF0, kLongEnough);
  eprom.Pulse(0x805, 0x00, kLongEnough);  // the same cell, modulo the size
  eprom.Pulse(0x006, 0xFF, kLongEnough);  // changes nothing
  eprom.Pulse(0x007, 0x00, kTooShort);
  eprom.Pulse(0x008, 0x7F, kLongEnough);
  EXPECT_EQ(eprom.PulseCount(), 5u);
  // Cell 5, although changed twice, and cell 8. Writing FFh and the short pulse change nothing.
  EXPECT_EQ(eprom.CellsChanged(), 2u);
  EXPECT_EQ(eprom.Read(0x005), 0x00);
}

}  // namespace
