/*
 * Drives a Workbench inside the test process, without the program that normally runs on it.
 * BusSequence carries the card's bus transfers over a printer port, and CardOperations builds cell
 * reads and burns from them. Time passes only through the simulated clock and observed port
 * accesses, so pulse lengths, trace times and stats are exact numbers. The chip file is the one
 * state that outlives a bench.
 */
#include "workbench/workbench.h"

#include <gtest/gtest.h>
#include <time.h>

#include <string>

#include "bus_sequence.h"
#include "support/port_by_address.h"
#include "support/run_program.h"
#include "test_helpers.h"

namespace {

// The card operations as bus transfers, the programming time as a delay
// between the data write and the mode word 90h.
struct CardOperations {
  // Both are borrowed from the caller. The clock must be the one of the bench behind the bus, or
  // the delay would not lengthen the pulse.
  BusSequence& bus;
  ClockBackend& clock;
  // The slot times 16: slot 5 is at 50h, slot 15 at F0h.
  uint8_t cardBase = 0;

  uint8_t ReadCell(uint16_t address) {
    // 90h turns the data port of the 8255 into an input and leaves the two address ports as
    // outputs. It must come before the address, because setting a mode clears the output latches.
    bus.Write(cardBase + 3, 0x90);
    bus.Write(cardBase + 1, static_cast<uint8_t>(address));
    bus.Write(cardBase + 2, static_cast<uint8_t>(address >> 8));
    uint8_t value = bus.Read(cardBase + 0);
    // 9Bh makes all three ports inputs, so the card drives nothing between operations.
    bus.Write(cardBase + 3, 0x9B);
    return value;
  }
  // The pulse starts with the data write and lasts until ReadCell writes its mode word, so the
  // delay alone sets its length. The result is the verify: true when the cell then reads as value.
  bool BurnCell(uint16_t address, uint8_t value, unsigned milliseconds) {
    bus.Write(cardBase + 3, 0x80);
    bus.Write(cardBase + 1, static_cast<uint8_t>(address));
    bus.Write(cardBase + 2, static_cast<uint8_t>(address >> 8));
    bus.Write(cardBase + 0, value);
    clock.Delay(milliseconds);
    return ReadCell(address) == value;
  }
};

TEST(Workbench, OffersThreePrinterPorts) {
  Workbench bench(WorkbenchOptions{});
  EXPECT_EQ(bench.Table(), (PortBaseTable{0x378, 0x278, 0x3BC}));
  for (uint16_t base : bench.Table()) {
    EXPECT_EQ(ReadAt(bench, base + 1), 0x78) << base;  // nothing drives a status pin
    WriteAt(bench, base, 0xA5);
    WriteAt(bench, base + 2, 0x14);
    EXPECT_EQ(ReadAt(bench, base), 0xA5) << base;
    EXPECT_EQ(ReadAt(bench, base + 2), 0x14) << base;
  }
}

TEST(Workbench, TheCardsRegistersReadBackThroughTheBus) {
  WorkbenchOptions options;
  options.slot = 5;
  Workbench bench(options);
  BusSequence bus{bench};
  // Mode 80h makes all three ports outputs, and an output port reads back its latch.
  bus.Write(0x53, 0x80);
  bus.Write(0x51, 0x34);
  bus.Write(0x52, 0x12);
  bus.Write(0x50, 0xC6);
  EXPECT_EQ(bus.Read(0x50), 0xC6);
  EXPECT_EQ(bus.Read(0x51), 0x34);
  EXPECT_EQ(bus.Read(0x52), 0x12);
  EXPECT_EQ(bus.Read(0x01), 0xFF);  // slot 0 is empty
  EXPECT_EQ(bus.Read(0x54), 0xFF);  // beyond the 8255's four registers
}

TEST(Workbench, TheBoxAnswersOnlyOnItsPort) {
  for (uint8_t boxPort = 1; boxPort <= 3; ++boxPort) {
    WorkbenchOptions options;
    options.boxPort = boxPort;
    Workbench bench(options);
    for (uint8_t port = 1; port <= 3; ++port) {
      // Ports count from 1, the table of bases from 0.
      BusSequence bus{bench, Workbench::kPortBases[port - 1]};
      bus.Write(0x03, 0x80);
      bus.Write(0x01, 0x5A);
      // A bus that nobody drives reads FFh, so 5Ah can only come from the card in the box.
      EXPECT_EQ(bus.Read(0x01), port == boxPort ? 0x5A : 0xFF) << int(boxPort) << int(port);
    }
  }
}

TEST(Workbench, BurnsAndReadsCellsAndKeepsThemInTheChipFile) {
  TempDir directory;
  WorkbenchOptions options;
  options.chipType = *FindChipType("2764");
  options.chipFile = directory.File("chip.bin");
  options.slot = 15;
  {
    Workbench bench(options);
    BusSequence bus{bench};
    CardOperations card{bus, bench.SimulatedClock(), 0xF0};
    EXPECT_EQ(card.ReadCell(0x0100), 0xFF);
    EXPECT_TRUE(card.BurnCell(0x0100, 0x3C, 1));
    // The 2764 decodes 13 address lines, so 2101h is cell 0101h, the one checked in the file
    // below.
    EXPECT_FALSE(card.BurnCell(0x2101, 0xF0, 0));  // too short a pulse
    EXPECT_EQ(card.ReadCell(0x0100), 0x3C);
    EXPECT_EQ(card.ReadCell(0x2100), 0x3C);  // 8 KB: address line 13 goes nowhere
    // The file is read while the bench is still alive: a burn must be in it at once, not only when
    // the bench is destroyed.
    std::string cells = ReadWholeFile(options.chipFile);
    ASSERT_EQ(cells.size(), 8192u);
    EXPECT_EQ(cells[0x100], '\x3C');
    EXPECT_EQ(cells[0x101], '\xFF');
  }
  // The first bench is gone by now, so the cell must come from the file.
  Workbench again(options);
  BusSequence bus{again};
  CardOperations card{bus, again.SimulatedClock(), 0xF0};
  EXPECT_EQ(card.ReadCell(0x0100), 0x3C);
}

struct ChipOptionCase {
  std::string what;
  std::function<void(WorkbenchOptions&)> set;
  std::vector<bool> verifies;  // of successive 1 ms burns of 00h into cell 40h
};

TEST(Workbench, ChipOptionsDecideWhatAPulseDoes) {
  // Pulses below the minimum count for nothing, so two of 1 ms do not add up to one of 2 ms. A
  // weak cell does count them: with 3 needed, the third burn verifies.
  const ChipOptionCase cases[] = {
      {"defaults", [](WorkbenchOptions&) {}, {true}},
      {"no programming voltage", [](WorkbenchOptions& o) { o.programmingVoltage = false; },
       {false, false}},
      {"a 2 ms minimum", [](WorkbenchOptions& o) { o.minimumPulseMs = 2; }, {false, false}},
      {"a weak cell", [](WorkbenchOptions& o) { o.weakCells = {{0x40, 3}}; }, {false, false, true}},
      {"another cell weak", [](WorkbenchOptions& o) { o.weakCells = {{0x41, 3}}; }, {true}},
  };
  for (const ChipOptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    WorkbenchOptions options;
    options.cellTimeMicroseconds = 1000;  // each cell takes a 1 ms pulse
    c.set(options);
    Workbench bench(options);
    BusSequence bus{bench};
    CardOperations card{bus, bench.SimulatedClock()};
    // The burns share one bench, so each builds on the pulses before it.
    for (bool verify : c.verifies) EXPECT_EQ(card.BurnCell(0x40, 0x00, 1), verify);
  }
}

TEST(Workbench, EachObservedAccessTakesAMicrosecondAndGoesIntoTheTrace) {
  TempDir directory;
  WorkbenchOptions options;
  options.traceFile = directory.File("trace.txt");
  Workbench bench(options);
  bench.ObservePortAccess(PortDirection::Out, 0x37A, 0x14);
  bench.ObservePortAccess(PortDirection::In, 0x379, 0x7F);
  bench.SimulatedClock().Delay(2);
  bench.ObservePortAccess(PortDirection::Out, 0x21, 0x38);
  EXPECT_EQ(bench.SimulatedClock().Now(), 2003u);
  EXPECT_EQ(bench.Stats().portAccesses, 3u);
  bench.EndTrace(0xB8, true);
  // An access is stamped with the time before its own microsecond: 0, then 1, then 2 + 2000 = 2002
  // after the 2 ms delay. The end line carries the final 2003.
  EXPECT_EQ(ReadWholeFile(options.traceFile),
            "0 out 037A 14\n"
            "1 in 0379 7F\n"
            "2002 out 0021 38\n"
            "2003 end mask B8 vector0F default\n");
}

TEST(Workbench, TheTraceTellsAChangedVector) {
  TempDir directory;
  WorkbenchOptions options;
  options.traceFile = directory.File("trace.txt");
  Workbench bench(options);
  bench.EndTrace(0x38, false);
  EXPECT_EQ(ReadWholeFile(options.traceFile), "0 end mask 38 vector0F other\n");
}

TEST(Workbench, ATraceThatCannotBeCreatedIsRefused) {
  TempDir directory;
  WorkbenchOptions options;
  options.traceFile = directory.File("no/trace.txt");
  // The constructor itself opens the trace, so the refusal comes before there is a bench to use.
  EXPECT_EQ(RefusalOf([&] { Workbench bench(options); }),
            "kelvaro-sim: --trace " + options.traceFile + ": No such file or directory\n");
}

TEST(Workbench, StatsCountAccessesPulsesChangedCellsAndTime) {
  WorkbenchOptions options;
  options.cellTimeMicroseconds = 600;  // two pulses of 1 ms are short of its margin
  Workbench bench(options);
  BusSequence bus{bench};
  CardOperations card{bus, bench.SimulatedClock()};
  card.BurnCell(0x10, 0x00, 1);
  card.BurnCell(0x10, 0x00, 1);
  // A pulse of 0 ms counts as a pulse but adds no time and changes no cell.
  card.BurnCell(0x11, 0x00, 0);
  for (int access = 0; access < 7; ++access) bench.ObservePortAccess(PortDirection::In, 0x379, 0);
  WorkbenchStats stats = bench.Stats();
  // Only accesses given to ObservePortAccess count; the transfers of the card operations above do
  // not.
  EXPECT_EQ(stats.portAccesses, 7u);
  EXPECT_EQ(stats.programmingPulses, 3u);
  EXPECT_EQ(stats.cellsChanged, 1u);
  EXPECT_EQ(stats.cellsWithoutMargin, 1u);
  // Two pulses of 1000 microseconds and seven accesses of one each.
  EXPECT_EQ(stats.simulatedMicroseconds, 2007u);
  EXPECT_EQ(StatsReport(stats),
            "kelvaro-sim: port accesses 7\n"
            "kelvaro-sim: programming pulses 3\n"
            "kelvaro-sim: pulse time 0.002000 s\n"
            "kelvaro-sim: cells changed 1\n"
            "kelvaro-sim: cells burnt without margin 1\n"
            "kelvaro-sim: simulated time 0.002007 s\n");
}

// The monotonic clock does not jump when the system's time is set, so differences between two
// calls are real waits.
int64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(Workbench, DelaysAreSimulated) {
  Workbench bench(WorkbenchOptions{});
  int64_t start = MonotonicMs();
  bench.SimulatedClock().Delay(60000);
  // A minute of simulated delay must not be waited for. 10 s leaves room for a slow machine and is
  // still far below 60 s.
  EXPECT_LT(MonotonicMs() - start, 10000);
  EXPECT_EQ(bench.SimulatedClock().Now(), 60000000u);
}

TEST(Workbench, RealTimeDelaysWaitAndStillAdvanceTheSimulatedClock) {
  WorkbenchOptions options;
  options.realTime = true;
  Workbench bench(options);
  int64_t start = MonotonicMs();
  bench.SimulatedClock().Delay(40);
  // Cutting both times to whole milliseconds cannot make a wait of 40 ms look like 39, since both
  // lose their fraction downwards.
  EXPECT_GE(MonotonicMs() - start, 40);
  EXPECT_EQ(bench.SimulatedClock().Now(), 40000u);
}

}  // namespace
