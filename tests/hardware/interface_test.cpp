/*
 * Exercises hooking a printer port's interrupt line, serving its interrupts and giving the line
 * back when the program ends. The tests plant known handlers in the vector table and the exit
 * chain, call AttachInterface, and then compare the port accesses, the controller's mask, the
 * vectors and the global Interface state with exact values. The handlers and the callback are
 * plain functions, so they report through counters at namespace scope, which SetUp clears before
 * each test. Order matters throughout: what stands in the mask, vector and exit chain before the
 * attach is what the exit has to put back.
 */
#include "hardware/interface.h"

#include <cerrno>

#include "hardware/bus.h"
#include "hardware_fixture.h"

namespace {

// Handlers found in the vectors before the hook; they count their calls and,
// like many a resident handler, leave the end of interrupt to someone else.
int oldHandlerCalls = 0;
void OldHandler() { ++oldHandlerCalls; }
int otherOldHandlerCalls = 0;
void OtherOldHandler() { ++otherOldHandlerCalls; }

int earlierExitCalls = 0;
void EarlierExitProcedure() { ++earlierExitCalls; }

// What the callback saw while it ran. The test reads it afterwards, when the interrupt has been
// ended and interrupts are enabled again, so the state has to be captured inside the call.
// interruptsEnabled starts as true, the opposite of what is expected, so a callback that never ran
// cannot satisfy that check.
struct CallbackView {
  int calls = 0;
  unsigned endsOfInterruptBefore = 0;
  bool interruptsEnabled = true;
};
CallbackView callbackView;
void Callback() {
  ++callbackView.calls;
  callbackView.endsOfInterruptBefore = EndOfInterruptCount();
  callbackView.interruptsEnabled = InterruptsEnabled();
}

class InterfaceTest : public HardwareTest {
 protected:
  void SetUp() override {
    HardwareTest::SetUp();
    oldHandlerCalls = otherOldHandlerCalls = earlierExitCalls = 0;
    callbackView = CallbackView{};
    SetVector(0x0F, OldHandler);
    SetExitChainHead(EarlierExitProcedure);
  }
  // Starts the line as enabled or disabled before the hook.
  void LineEnabledBefore(uint8_t line, bool enabled) {
    uint8_t bit = static_cast<uint8_t>(1u << line);
    ControllerWrite(0x21, enabled ? Mask() & ~bit : Mask() | bit);
  }
  // Returns only the accesses that the procedure added to the growing list. The start is kept as
  // an index because appending can invalidate iterators.
  std::vector<PortAccess> SeenDuring(auto procedure) {
    size_t from = seen.size();
    procedure();
    return {seen.begin() + static_cast<std::ptrdiff_t>(from), seen.end()};
  }
  static bool AllVectorsDefaultBut(
      std::initializer_list<std::pair<uint8_t, InterruptHandler>> set) {
    for (uint8_t vector = 0x08; vector <= 0x0F; ++vector) {
      InterruptHandler expected = DefaultInterruptHandler();
      for (auto [v, handler] : set)
        if (v == vector) expected = handler;
      if (GetVector(vector) != expected) return false;
    }
    return true;
  }
};

TEST_F(InterfaceTest, NothingIsTouchedBeforeTheFirstAttach) {
  EXPECT_EQ(RunExitChain(ProgramEnd{0}).code, 0);
  EXPECT_EQ(earlierExitCalls, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(port.log.empty());
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  EXPECT_EQ(Interface.SavedVector, nullptr);
  // 0xFF stands for nothing saved. It cannot be mistaken for a saved bit, which is either 0 or the
  // line's single bit, such as 0x80.
  EXPECT_EQ(Interface.SavedMaskBit, 0xFF);
}

TEST_F(InterfaceTest, LineAbove7StopsWithNothingChanged) {
  // 8 is the first value past the eight lines of the mask. The stop has to come before the first
  // port access and before the exit chain is linked, or the checks below would find traces of a
  // half-made attach.
  EXPECT_EQ(EndOf([] { AttachInterface(0x378, 8, 3, nullptr); }).code, kExitConsistencyStop);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  EXPECT_EQ(ExitChainHead(), EarlierExitProcedure);
  EXPECT_EQ(Interface.SavedVector, nullptr);
  EXPECT_EQ(Interface.SavedMaskBit, 0xFF);
}

// The system's own attach: line 7, disabled at start-up.
TEST_F(InterfaceTest, AttachSavesLineThenEnablesItThenThePort) {
  // One mask read serves the saved bit (0xB8 & 0x80 = 0x80), the other the change from 0xB8 to
  // 0x38; an attach with nothing to save reads just once. The port's control register, 0x378 + 2,
  // is written last, so the interface cannot interrupt before its line is ready.
  EXPECT_EQ(
      SeenDuring([] { AttachInterface(0x378, 7, 3, nullptr); }),
      (std::vector<PortAccess>{In(0x21, 0xB8), In(0x21, 0xB8), Out(0x21, 0x38), Out(0x37A, 0x10)}));
  EXPECT_EQ(Interface.PortBase, 0x378);
  EXPECT_EQ(Interface.IrqLine, 7);
  EXPECT_EQ(Interface.SettleCount, 3);
  EXPECT_EQ(Interface.SavedMaskBit, 0x80);
  EXPECT_EQ(Interface.SavedVector, OldHandler);
  EXPECT_EQ(Interface.SavedExitHead, EarlierExitProcedure);
  EXPECT_EQ(ExitChainHead(), InterfaceExit);
  EXPECT_EQ(GetVector(0x0F), InterfaceInterrupt);
}

TEST_F(InterfaceTest, SettleCount0IsTakenAs1) {
  AttachInterface(0x378, 7, 0, nullptr);
  EXPECT_EQ(Interface.SettleCount, 1);
  // Dropping the attach's accesses leaves only those of BusWrite. With a settle count of 1, one
  // bus write reads the control register three times.
  port.log.clear();
  BusWrite(0x00, 0x00);
  size_t controlReads = 0;
  for (const PortAccess& access : port.log)
    controlReads += access.direction == PortDirection::In && access.address == 0x37A;
  EXPECT_EQ(controlReads, 3u);
}

// The exit puts line 7's bit back and leaves the other seven as they are now.
TEST_F(InterfaceTest, ExitRestoresTheLineAsFoundAndLeavesTheStateAlone) {
  AttachInterface(0x378, 7, 3, nullptr);
  // Another line is disabled while the hook is in place, so the mask goes from 0x38 to 0x39. The
  // exit must merge its saved 0x80 into the current mask, giving 0xB9; writing back the mask seen
  // at the attach, 0xB8, would undo this change.
  ControllerWrite(0x21, Mask() | 0x01);
  port.statusQueue = {0xDF};
  InterfaceState before = Interface;
  EXPECT_EQ(SeenDuring([] { RunExitChain(ProgramEnd{0}); }),
            (std::vector<PortAccess>{In(0x379, 0xDF), Out(0x379, 0x0F), In(0x21, 0x39),
                                     Out(0x21, 0xB9)}));
  EXPECT_EQ(Mask(), 0xB9);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  EXPECT_EQ(earlierExitCalls, 1);
  EXPECT_EQ(ExitChainHead(), nullptr);
  EXPECT_EQ(Interface.SavedVector, before.SavedVector);
  EXPECT_EQ(Interface.SavedMaskBit, before.SavedMaskBit);
  EXPECT_EQ(Interface.IrqLine, before.IrqLine);
  EXPECT_EQ(Interface.PortBase, before.PortBase);
}

TEST_F(InterfaceTest, ExitKeepsALineEnabledThatWasEnabledBefore) {
  LineEnabledBefore(7, true);
  AttachInterface(0x378, 7, 3, nullptr);
  // 0x38 & 0x80 is 0, so the exit has a clear bit to put back and the mask stays at 0x38.
  EXPECT_EQ(Interface.SavedMaskBit, 0x00);
  RunExitChain(ProgramEnd{0});
  EXPECT_EQ(Mask(), 0x38);
  EXPECT_EQ(GetVector(0x0F), OldHandler);
}

struct InterruptCase {
  const char* name;
  bool lineEnabledBefore;
  uint8_t status;
  bool passedOn;  // else the interface's or ended here
};
// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

class InterruptTest : public InterfaceTest, public ::testing::WithParamInterface<InterruptCase> {};

// Status bit 2 marks the interface's own interrupt; any other goes to the old
// handler only when the line was in use before the hook.
TEST_P(InterruptTest, EndsOrPassesOn) {
  const InterruptCase& c = GetParam();
  LineEnabledBefore(7, c.lineEnabledBefore);
  AttachInterface(0x378, 7, 3, Callback);
  port.statusQueue = {c.status};
  std::vector<PortAccess> accesses = SeenDuring([] { RaiseInterrupt(7); });
  bool interfaces = c.status & 0x04;
  std::vector<PortAccess> expected{In(0x379, c.status)};
  // Writing 0x20 to port 0x20 ends the interrupt at the controller. A passed-on interrupt is left
  // to the old handler to end, since ending it here too would end it twice.
  if (!c.passedOn) expected.push_back(Out(0x20, 0x20));
  EXPECT_EQ(accesses, expected);
  EXPECT_EQ(oldHandlerCalls, c.passedOn ? 1 : 0);
  EXPECT_EQ(EndOfInterruptCount(), c.passedOn ? 0u : 1u);
  EXPECT_EQ(callbackView.calls, interfaces ? 1 : 0);
  if (interfaces) {
    // The callback runs before the end of interrupt and with interrupts disabled, so it cannot be
    // interrupted by its own line.
    EXPECT_EQ(callbackView.endsOfInterruptBefore, 0u);
    EXPECT_FALSE(callbackView.interruptsEnabled);
  }
  EXPECT_TRUE(InterruptsEnabled());
}

// 0x04 sets only bit 2 and 0xFB sets every bit but that one, so together they show that no other
// status bit affects the choice. 0xFF shows that bit 2 wins when all are set.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptTest,
    ::testing::Values(InterruptCase{"DisabledBeforeOther", false, 0x00, false},
                      InterruptCase{"DisabledBeforeOtherBitsSet", false, 0xFB, false},
                      InterruptCase{"DisabledBeforeInterfaces", false, 0x04, false},
                      InterruptCase{"EnabledBeforeOther", true, 0x00, true},
                      InterruptCase{"EnabledBeforeOtherBitsSet", true, 0xFB, true},
                      InterruptCase{"EnabledBeforeInterfaces", true, 0x04, false},
                      InterruptCase{"EnabledBeforeAllBits", true, 0xFF, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceTest, OwnInterruptWithoutCallbackOnlyEndsIt) {
  // With the line in use before the hook, an interrupt wrongly taken as foreign would reach
  // OldHandler and show in its counter.
  LineEnabledBefore(7, true);
  AttachInterface(0x378, 7, 3, nullptr);
  port.statusQueue = {0x04};
  EXPECT_EQ(SeenDuring([] { RaiseInterrupt(7); }),
            (std::vector<PortAccess>{In(0x379, 0x04), Out(0x20, 0x20)}));
  EXPECT_EQ(oldHandlerCalls, 0);
}

TEST_F(InterfaceTest, SecondAttachToTheSameLineSavesNothing) {
  AttachInterface(0x378, 7, 3, nullptr);
  // Saving again would record InterfaceInterrupt as the old vector and the now clear mask bit as
  // the old state, and the exit would then leave the line hooked. So there is a single mask read
  // here, and only the port, count and callback change.
  EXPECT_EQ(SeenDuring([] { AttachInterface(0x278, 7, 5, Callback); }),
            (std::vector<PortAccess>{In(0x21, 0x38), Out(0x21, 0x38), Out(0x27A, 0x10)}));
  EXPECT_EQ(Interface.PortBase, 0x278);
  EXPECT_EQ(Interface.SettleCount, 5);
  EXPECT_EQ(Interface.Callback, Callback);
  EXPECT_EQ(Interface.SavedMaskBit, 0x80);
  EXPECT_EQ(Interface.SavedVector, OldHandler);
  EXPECT_EQ(Interface.SavedExitHead, EarlierExitProcedure);

  port.statusQueue = {0x00};
  RunExitChain(ProgramEnd{0});
  EXPECT_EQ(earlierExitCalls, 1);
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  // port.log holds the printer port's accesses without the controller's, so its last two entries
  // are the exit's status step. They go to 0x278 + 1, the port of the second attach.
  EXPECT_EQ(port.Since(port.log.size() - 2),
            (std::vector<PortAccess>{In(0x279, 0x00), Out(0x279, 0x00)}));
}

TEST_F(InterfaceTest, AttachToAnotherLineGivesTheFirstItsStateBack) {
  SetVector(0x0D, OtherOldHandler);
  AttachInterface(0x378, 5, 3, nullptr);
  EXPECT_EQ(Mask(), 0x98);
  EXPECT_EQ(GetVector(0x0D), InterfaceInterrupt);

  EXPECT_EQ(SeenDuring([] { AttachInterface(0x378, 7, 3, nullptr); }),
            (std::vector<PortAccess>{In(0x21, 0x98), Out(0x21, 0xB8), In(0x21, 0xB8),
                                     In(0x21, 0xB8), Out(0x21, 0x38), Out(0x37A, 0x10)}));
  EXPECT_EQ(GetVector(0x0D), OtherOldHandler);
  EXPECT_EQ(GetVector(0x0F), InterfaceInterrupt);
  EXPECT_EQ(Interface.SavedMaskBit, 0x80);
  EXPECT_EQ(Interface.SavedVector, OldHandler);
  // Linked twice, the chain would run InterfaceExit for ever.
  ASSERT_EQ(Interface.SavedExitHead, EarlierExitProcedure);

  // Once linked, once run: one status step, then the earlier procedure.
  port.log.clear();
  RunExitChain(ProgramEnd{0});
  EXPECT_EQ(port.log.size(), 2u);
  EXPECT_EQ(earlierExitCalls, 1);
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0D, OtherOldHandler}, {0x0F, OldHandler}}));
}

// Each run starts from the nothing-saved state, so the next run links again.
TEST_F(InterfaceTest, InitStartsANewRunFromNothingSaved) {
  AttachInterface(0x378, 7, 3, nullptr);
  RunExitChain(ProgramEnd{0});
  InterfaceInit();
  EXPECT_EQ(Interface.SavedVector, nullptr);
  EXPECT_EQ(Interface.SavedMaskBit, 0xFF);
  AttachInterface(0x378, 7, 3, nullptr);
  EXPECT_EQ(ExitChainHead(), InterfaceExit);
  // The first run used up the exit chain, so the second attach finds an empty head and saves
  // nullptr instead of EarlierExitProcedure.
  EXPECT_EQ(Interface.SavedExitHead, nullptr);
}

// The port fails at the exit's status step, as one that could not be opened
// at the attach fails again there: the line is given back all the same.
TEST_F(InterfaceTest, ExitGivesTheLineBackWhenThePortFails) {
  AttachInterface(0x378, 7, 3, nullptr);
  port.statusFunction = [](uint16_t) -> uint8_t { IoError(EACCES, "opening the printer port"); };
  // The port's IoError is raised inside the exit chain itself. The rest of the chain must still
  // run, and the earlier procedure exactly once.
  EXPECT_EQ(RunExitChain(ProgramEnd{EACCES, EndKind::RuntimeError}).code, EACCES);
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  EXPECT_EQ(earlierExitCalls, 1);
}

struct EndCase {
  const char* name;
  void (*end)();
  int code;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndTest : public InterfaceTest, public ::testing::WithParamInterface<EndCase> {};

// However the run ends after the attach, the exit chain gives the line back.
TEST_P(EndTest, RestoresTheLine) {
  AttachInterface(0x378, 7, 3, nullptr);
  int code = EndOf(GetParam().end).code;
  EXPECT_EQ(code, GetParam().code);
  // EndOf only catches how the run ended and leaves the exit chain unrun, so the test runs it here
  // with the code it caught.
  EXPECT_EQ(RunExitChain(ProgramEnd{code}).code, GetParam().code);
  EXPECT_EQ(Mask(), kInitialInterruptMask);
  EXPECT_TRUE(AllVectorsDefaultBut({{0x0F, OldHandler}}));
  EXPECT_EQ(earlierExitCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    ::testing::Values(EndCase{"Halt", [] { Halt(0); }, 0},
                      EndCase{"IoError", [] { IoError(5, "writing the file"); }, 5},
                      EndCase{"ConsistencyStop", [] { SelectCard(16, 50); }, kExitConsistencyStop},
                      EndCase{"Break", [] { Halt(kExitBreak); }, kExitBreak}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
