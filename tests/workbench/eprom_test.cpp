#include "workbench/eprom.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/run_program.h"
#include "hardware/chip_types.h"
#include "workbench/programming_times.h"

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

// Reads within one access are one reading; the second access of each three
// reads the flipped bits inverted.
TEST(Eprom, AnUnstableCellReadsItsBitsInvertedInEveryThirdAccess) {
  Eprom eprom(2048, 1000);
  eprom.Pulse(0x20, 0x5A, kLongEnough);
  eprom.Pulse(0x21, 0x5A, kLongEnough);
  eprom.MakeUnstable(0x20, 0x81);
  std::vector<int> readings;
  for (int access = 0; access < 6; ++access) {
    eprom.BeginAccess();
    readings.push_back(eprom.Read(0x20));
    EXPECT_EQ(eprom.Read(0x20), readings.back());  // the same access
    EXPECT_EQ(eprom.Read(0x21), 0x5A);           // a neighbour is steady
  }
  EXPECT_EQ(readings, (std::vector<int>{0x5A, 0xDB, 0x5A, 0x5A, 0xDB, 0x5A}));
  eprom.BeginAccess();
  eprom.BeginAccess();  // an access that does not read the cell counts for nothing
  EXPECT_EQ(eprom.Read(0x20), 0x5A);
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

// Every pulse the card gave is heard, with its cell and length, whether it
// programmed or not.
TEST(Eprom, TellsOfEveryPulseWithItsCellAndLength) {
  Eprom eprom(2048, 1000);
  eprom.MakeWeak(0x010, 2);
  std::vector<std::pair<uint32_t, uint64_t>> heard;
  eprom.OnPulse([&](uint32_t cell, uint64_t microseconds) { heard.emplace_back(cell, microseconds); });
  eprom.Pulse(0x005, 0x00, kLongEnough);
  eprom.Pulse(0x805, 0x00, 3 * kLongEnough);  // modulo the size
  eprom.Pulse(0x006, 0x00, kTooShort);
  eprom.Pulse(0x010, 0x00, kLongEnough);  // weak: not yet taken
  eprom.SetProgrammingVoltage(false);
  eprom.Pulse(0x007, 0x00, kLongEnough);
  using Heard = std::vector<std::pair<uint32_t, uint64_t>>;
  EXPECT_EQ(heard, (Heard{{0x005, kLongEnough}, {0x005, 3 * kLongEnough}, {0x006, kTooShort},
                          {0x010, kLongEnough}, {0x007, kLongEnough}}));
  EXPECT_EQ(eprom.Read(0x010), 0xFF);
}

}  // namespace

namespace {

TEST(Eprom, PulsesAddUpToTheCellsTimeAndToNearlyFourTimesItForTheMargin) {
  Eprom eprom(2048, 1);
  std::vector<uint32_t> times(2048, 1500);
  eprom.SetProgrammingTimes(times);
  eprom.Pulse(0x20, 0x0F, 1000);
  EXPECT_EQ(eprom.Read(0x20), 0xFF);
  EXPECT_EQ(eprom.CellsWithoutMargin(), 0u);
  eprom.Pulse(0x20, 0x0F, 1000);
  EXPECT_EQ(eprom.Read(0x20), 0x0F);
  EXPECT_EQ(eprom.CellsWithoutMargin(), 1u);
  eprom.Pulse(0x20, 0x0F, 3699);  // 5699 us: one short of 3.8 times 1500
  EXPECT_EQ(eprom.CellsWithoutMargin(), 1u);
  eprom.Pulse(0x20, 0x0F, 1);
  EXPECT_EQ(eprom.CellsWithoutMargin(), 0u);
  eprom.Pulse(0x20, 0x00, 2000);  // the low bits start from nothing
  EXPECT_EQ(eprom.Read(0x20), 0x00);
  EXPECT_EQ(eprom.CellsWithoutMargin(), 1u);
}

TEST(Eprom, OnlyBitsAPulseMadeZeroCanLackTheMargin) {
  TempDir directory;
  ChipFile file;
  Eprom eprom(2048, 1000);
  std::vector<uint8_t> found(2048, 0xFF);
  found[0x40] = 0x00;
  eprom.KeepIn(file, found);
  eprom.Pulse(0x30, 0xFF, 1000);  // asks no bit to be 0
  eprom.Pulse(0x40, 0x00, 1000);  // its bits were 0 already
  EXPECT_EQ(eprom.CellsWithoutMargin(), 0u);
  file.Open(directory.File("chip.bin"), 2048, "2716");
  eprom.Pulse(0x31, 0x00, 1000);
  EXPECT_EQ(eprom.CellsWithoutMargin(), 1u);
}

TEST(Eprom, TheSameSeedDrawsTheSameChip) {
  ProgrammingTimes times = ProgrammingTimesOf("27512");
  std::vector<uint32_t> first = DrawProgrammingTimes(times, 65536, 7);
  EXPECT_EQ(DrawProgrammingTimes(times, 65536, 7), first);
  EXPECT_NE(DrawProgrammingTimes(times, 65536, 8), first);
}

// Every cell of the drawn chip given 00h in one pulse of the length.
uint64_t WithoutMarginAfterOnePulse(const ChipType& type, uint64_t microseconds) {
  Eprom eprom(type.size, 1000);
  eprom.SetProgrammingTimes(DrawProgrammingTimes(ProgrammingTimesOf(type.name), type.size, 1));
  uint32_t unprogrammed = 0;
  for (uint32_t cell = 0; cell < type.size; ++cell) {
    eprom.Pulse(static_cast<uint16_t>(cell), 0x00, microseconds);
    if (eprom.Read(static_cast<uint16_t>(cell)) != 0x00) ++unprogrammed;
  }
  return eprom.CellsWithoutMargin() + unprogrammed;
}

TEST(Eprom, TheDatasheetsSinglePulseGivesEveryCellOfEveryTypeItsMarginAndAShortOneDoesNot) {
  for (const char* name : {"2716", "2732", "2764", "27128", "27256", "27512"}) {
    SCOPED_TRACE(name);
    ChipType type = *FindChipType(name);
    EXPECT_EQ(WithoutMarginAfterOnePulse(type, 45000), 0u);  // the shortest the datasheets allow
    EXPECT_GT(WithoutMarginAfterOnePulse(type, 10000), 0u);
  }
}

}  // namespace
