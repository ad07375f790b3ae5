/*
 * Drives the emulated interrupt controller through its ports and checks which handlers run, when
 * and in what order. A raised request is latched until its mask bit is clear and interrupts are
 * enabled; the call that removes the last obstacle runs the handler before it returns. The
 * handlers installed by the fixture record each delivery in a shared list, which SetUp empties for
 * each test.
 */
#include "support/port_fixture.h"

namespace {

struct Delivery {
  int line;
  bool interruptsEnabled;
  bool operator==(const Delivery&) const = default;
};
std::vector<Delivery> deliveries;
template <int Line>
void Handler() {
  deliveries.push_back({Line, InterruptsEnabled()});
}

class InterruptControllerTest : public PortTest {
 protected:
  void SetUp() override {
    PortTest::SetUp();
    deliveries.clear();
    SetVector(0x0B, Handler<3>);
    SetVector(0x0F, Handler<7>);
  }
  static void Unmask() { PortOut(0x21, 0x00); }
};

TEST_F(PortTest, StartsAsAPcDoesAndInitStartsAfresh) {
  // The first pass checks the start state and then spoils it; the second finds it restored by
  // InterruptsInit.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Mask(), 0xB8);
    EXPECT_TRUE(InterruptsEnabled());
    EXPECT_EQ(EndOfInterruptCount(), 0u);
    for (uint8_t vector = 0x08; vector <= 0x0F; ++vector)
      EXPECT_EQ(GetVector(vector), DefaultInterruptHandler());
    PortOut(0x21, 0x00);
    PortOut(0x20, 0x20);
    SetVector(0x0C, nullptr);
    DisableInterrupts();
    RaiseInterrupt(4);
    InterruptsInit();
  }
  EXPECT_EQ(ControllerRead(0x20), 0x00);  // the waiting request is gone too
}

TEST_F(PortTest, DefaultHandlerEndsTheInterrupt) {
  DefaultInterruptHandler()();
  EXPECT_EQ(seen, (std::vector<PortAccess>{Out(0x20, 0x20)}));
  EXPECT_EQ(EndOfInterruptCount(), 1u);
}

TEST_F(InterruptControllerTest, RequestOnAnOpenLineRunsAtOnceWithInterruptsDisabled) {
  Unmask();
  RaiseInterrupt(7);
  EXPECT_EQ(deliveries, (std::vector<Delivery>{{7, false}}));
  EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(InterruptControllerTest, RequestWhileDisabledWaitsForEnable) {
  Unmask();
  DisableInterrupts();
  RaiseInterrupt(7);
  RaiseInterrupt(7);  // one request latched, not two
  EXPECT_TRUE(deliveries.empty());
  EnableInterrupts();
  EXPECT_EQ(deliveries, (std::vector<Delivery>{{7, false}}));
}

TEST_F(InterruptControllerTest, MaskedRequestWaitsForTheWriteThatUnmasksIt) {
  RaiseInterrupt(7);  // B8h: line 7 masked
  PortOut(0x21, 0xB0);
  EXPECT_TRUE(deliveries.empty());
  PortOut(0x21, 0x30);
  EXPECT_EQ(deliveries, (std::vector<Delivery>{{7, false}}));
}

TEST_F(InterruptControllerTest, LowerLineGoesFirst) {
  Unmask();
  DisableInterrupts();
  RaiseInterrupt(7);
  // Raised second but delivered first: the line number decides, not the order of arrival.
  RaiseInterrupt(3);
  EnableInterrupts();
  EXPECT_EQ(deliveries, (std::vector<Delivery>{{3, false}, {7, false}}));
}

TEST_F(InterruptControllerTest, WhatTheSystemNeverDoesStops) {
  EXPECT_EQ(EndOf([] { RaiseInterrupt(8); }).code, kExitConsistencyStop);
  EXPECT_EQ(EndOf([] { GetVector(0x07); }).code, kExitConsistencyStop);
  EXPECT_EQ(EndOf([] { SetVector(0x10, Handler<7>); }).code, kExitConsistencyStop);
  EXPECT_EQ(EndOf([] { PortOut(0x20, 0x11); }).code, kExitConsistencyStop);
  EXPECT_EQ(EndOfInterruptCount(), 0u);
}

}  // namespace
