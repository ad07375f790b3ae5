/*
 * Checks that an I/O address reaches the printer port backend, the interrupt controller or a
 * consistency stop, and what the observer sees on the way. PortIn and PortOut are the entry; the
 * backend's log holds what reached a printer port, while seen also holds the controller's
 * accesses. A refused address appears in neither.
 */
#include "support/port_fixture.h"

namespace {

enum class Goes { ToPort, ToController, Stops };

struct RouteCase {
  uint16_t address;
  Goes goes;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in
// hexadecimal.
void PrintTo(const RouteCase& c, std::ostream* out) { *out << std::hex << c.address; }

class PortRoutingTest : public PortTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(PortRoutingTest, ReadAndWriteGoWhereTheAddressBelongs) {
  const RouteCase& c = GetParam();
  int readEnd = EndOf([&] { PortIn(c.address); }).code;
  // 20h suits both controller ports: at 20h it is the end of interrupt, where 11h would stop the
  // run, and at 21h any byte is a mask.
  int writeEnd = EndOf([&] { PortOut(c.address, 0x20); }).code;
  if (c.goes == Goes::Stops) {
    EXPECT_EQ(readEnd, kExitConsistencyStop);
    EXPECT_EQ(writeEnd, kExitConsistencyStop);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(port.log.empty());
    return;
  }
  // EndOf gives -1 when the call returned without ending the run.
  EXPECT_EQ(readEnd, -1);
  EXPECT_EQ(writeEnd, -1);
  EXPECT_EQ(seen.size(), 2u);
  if (c.goes == Goes::ToPort) {
    EXPECT_EQ(port.log, seen);
  } else {
    EXPECT_TRUE(port.log.empty());
  }
}

// Each base has three registers, so 378h to 37Ah belong to a port while 377h and 37Bh do not. The
// generated test names carry the address in decimal, 378h as Address888, which keeps them unique
// and free of characters GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PortRoutingTest,
    ::testing::Values(RouteCase{0x378, Goes::ToPort}, RouteCase{0x379, Goes::ToPort},
                      RouteCase{0x37A, Goes::ToPort}, RouteCase{0x377, Goes::Stops},
                      RouteCase{0x37B, Goes::Stops}, RouteCase{0x278, Goes::ToPort},
                      RouteCase{0x27A, Goes::ToPort}, RouteCase{0x27B, Goes::Stops},
                      RouteCase{0x3BC, Goes::ToPort}, RouteCase{0x3BE, Goes::ToPort},
                      RouteCase{0x3BF, Goes::Stops}, RouteCase{0x20, Goes::ToController},
                      RouteCase{0x21, Goes::ToController}, RouteCase{0x22, Goes::Stops},
                      RouteCase{0x1F, Goes::Stops}, RouteCase{0x0000, Goes::Stops},
                      RouteCase{0xFFFF, Goes::Stops}),
    [](const auto& info) { return "Address" + std::to_string(info.param.address); });

// The port the bus used last is routed without a look into the table: its
// neighbours still are not its registers, and the other ports still are.
TEST_F(PortTest, ThePortUsedLastStillEndsAtItsRegisters) {
  for (uint16_t address : {0x377, 0x37B, 0x27B}) {
    // Repeated in each round so that 378h is the port used last when the foreign address comes.
    PortIn(0x378);
    EXPECT_EQ(EndOf([&] { PortIn(address); }).code, kExitConsistencyStop) << std::hex << address;
  }
  PortIn(0x37A);
  port.log.clear();
  // Leaves the port used last for another one, and the next read comes back to the first.
  PortOut(0x278, 0x55);
  PortIn(0x379);
  EXPECT_EQ(port.log, (std::vector<PortAccess>{Out(0x278, 0x55), In(0x379, 0)}));
}

TEST_F(PortTest, AMissingPortsZeroIsNoAddress) {
  RecordingPort one({0x378, 0, 0});  // a machine with only printer port 1
  PortIoInit(one);
  // Taken as a base, the table's 0 would claim addresses 0 to 2 as its registers.
  for (uint16_t address : {0x0000, 0x0001, 0x0002})
    EXPECT_EQ(EndOf([&] { PortIn(address); }).code, kExitConsistencyStop);
  EXPECT_TRUE(one.log.empty());
  EXPECT_EQ(PrinterPortTable(), (PortBaseTable{0x378, 0, 0}));
  PortIn(0x378);
  // The lookups, the refused reads and the good one together ask the backend for its table once.
  EXPECT_EQ(one.tableQuestions, 1);
}

TEST_F(PortTest, ControllerPortsReachTheControllerAndAreSeen) {
  PortOut(0x21, 0xAA);
  EXPECT_EQ(PortIn(0x21), 0xAA);
  PortOut(0x20, 0x20);
  EXPECT_EQ(Mask(), 0xAA);
  EXPECT_EQ(EndOfInterruptCount(), 1u);
  EXPECT_EQ(seen, (std::vector<PortAccess>{Out(0x21, 0xAA), In(0x21, 0xAA), Out(0x20, 0x20)}));
}

// The unmasking write comes before the accesses of the handler it lets run.
TEST_F(PortTest, ObserverSeesAWriteBeforeItTakesEffect) {
  RaiseInterrupt(7);
  // 38h clears bit 7 of the starting mask B8h. The waiting request then runs the default handler
  // inside this write, and that handler's own write of 20h is seen second.
  PortOut(0x21, 0x38);
  EXPECT_EQ(seen, (std::vector<PortAccess>{Out(0x21, 0x38), Out(0x20, 0x20)}));
}

TEST_F(PortTest, ObserverSeesTheValueRead) {
  // The backend hands this byte to the next status read, so the observer must have been told after
  // the read, not before.
  port.statusQueue = {0x5C};
  EXPECT_EQ(PortIn(0x279), 0x5C);
  EXPECT_EQ(seen, (std::vector<PortAccess>{In(0x279, 0x5C)}));
}

TEST_F(PortTest, ReleaseReachesTheBackend) {
  ReleasePorts();
  EXPECT_EQ(port.releases, 1);
}

}  // namespace
