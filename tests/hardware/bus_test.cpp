#include "hardware/bus.h"

#include "hardware_fixture.h"

namespace {

// One line of an expected sequence: an access, or a settle wait that stands
// for `settle` reads of the control register.
struct Step {
  enum Kind { Access, Settle } kind;
  PortAccess access{};
};
Step Do(PortAccess access) { return {Step::Access, access}; }
Step SettleOn(uint16_t control, uint8_t value) { return {Step::Settle, In(control, value)}; }

// With a settle count of 3, SettleOn(c, 0x14) becomes three reads of the control register that
// each give 14h; an Access step stays a single entry.
std::vector<PortAccess> Expand(const std::vector<Step>& steps, unsigned settle) {
  std::vector<PortAccess> accesses;
  for (const Step& step : steps)
    for (unsigned i = 0; i < (step.kind == Step::Settle ? settle : 1); ++i)
      accesses.push_back(step.access);
  return accesses;
}

struct BusCase {
  uint16_t base;
  uint16_t settle;
};

void PrintTo(const BusCase& c, std::ostream* out) {
  *out << "port " << std::hex << c.base << " settle " << std::dec << c.settle;
}

class BusTest : public HardwareTest, public ::testing::WithParamInterface<BusCase> {
 protected:
  void SetUp() override {
    HardwareTest::SetUp();
    AttachInterface(GetParam().base, 7, GetParam().settle, nullptr);
    // The attach writes the control register itself, and that write must not count as part of the
    // transfer.
    port.log.clear();
  }
  uint16_t Data() const { return GetParam().base; }
  uint16_t Status() const { return GetParam().base + 1; }
  uint16_t Control() const { return GetParam().base + 2; }
};

TEST_P(BusTest, WriteSendsRegisterThenValueWithThreeSettleWaits) {
  uint16_t c = Control();
  std::vector<Step> expected = {
      Do(Out(Data(), 0x5A)), Do(Out(c, 0x14)), SettleOn(c, 0x14), Do(Out(c, 0x10)),
      Do(Out(c, 0x12)),      Do(Out(Data(), 0xC3)), Do(Out(c, 0x1B)), SettleOn(c, 0x1B),
      Do(Out(c, 0x13)),      SettleOn(c, 0x13),     Do(Out(c, 0x10)),
  };
  BusWrite(0x5A, 0xC3);
  EXPECT_EQ(port.log, Expand(expected, GetParam().settle));
  EXPECT_TRUE(InterruptsEnabled());
}

TEST_P(BusTest, ReadSamplesLowHalfThenHighHalf) {
  // A8h has bits 7, 5 and 3 set: bit 7 inverts to 0 and bits 5 to 3 give 101, so the low half is
  // 5. 10h gives 1 and 010, so the high half is A.
  port.statusQueue = {0xA8, 0x10};
  uint16_t c = Control();
  std::vector<Step> expected = {
      Do(Out(Data(), 0x3C)),    Do(Out(c, 0x14)), SettleOn(c, 0x14), Do(Out(c, 0x10)),
      Do(Out(c, 0x1A)),         SettleOn(c, 0x1A), Do(In(Status(), 0xA8)),
      Do(Out(c, 0x18)),         SettleOn(c, 0x18), Do(In(Status(), 0x10)),
      Do(Out(c, 0x10)),
  };
  EXPECT_EQ(BusRead(0x3C), 0xA5);
  EXPECT_EQ(port.log, Expand(expected, GetParam().settle));
  EXPECT_TRUE(InterruptsEnabled());
}

// A caller cannot keep interrupts disabled across a transfer.
TEST_P(BusTest, TransfersEnableInterruptsWhateverTheStateAtTheCall) {
  DisableInterrupts();
  BusWrite(0x01, 0x02);
  EXPECT_TRUE(InterruptsEnabled());
  DisableInterrupts();
  BusRead(0x01);
  EXPECT_TRUE(InterruptsEnabled());
}

// A vector holds a plain function without captures, so the handler reaches the test's port through
// these globals.
size_t accessesWhenHandled;
RecordingPort* handledPort;
void NoteWhenHandled() { accessesWhenHandled = handledPort->log.size(); }

// The box raises its interrupt in the middle of a read; the handler must not
// run before the transfer's last access.
TEST_P(BusTest, InterruptRaisedDuringTransferRunsAfterIt) {
  handledPort = &port;
  accessesWhenHandled = 0;
  SetVector(0x0F, NoteWhenHandled);
  port.statusFunction = [](uint16_t) {
    RaiseInterrupt(7);
    return uint8_t{0x00};
  };
  BusRead(0x10);
  size_t transferLength = port.log.size();
  // Eight accesses are fixed: the register byte, five control writes and two status reads. The
  // three settle waits add their reads, so a count of 3 gives 17.
  EXPECT_EQ(transferLength, 8u + 3u * GetParam().settle);
  EXPECT_EQ(accessesWhenHandled, transferLength);
}

INSTANTIATE_TEST_SUITE_P(SettleCounts, BusTest,
                         ::testing::Values(BusCase{0x378, 1}, BusCase{0x378, 3},
                                           BusCase{0x278, 3}),
                         [](const auto& info) {
                           // The base is printed in decimal, so 378h with count 1 is named
                           // Port888Settle1. Test names must be unique and free of punctuation.
                           return "Port" + std::to_string(info.param.base) + "Settle" +
                                  std::to_string(info.param.settle);
                         });

struct NibbleCase {
  uint8_t first;
  uint8_t second;
  uint8_t result;
};

TEST(AssembleNibblesTest, GivesThePinLevelsHighHalfFromTheSecondRead) {
  const NibbleCase cases[] = {
      {0x7F, 0x7F, 0xFF},  // every data pin high: bit 7 reads inverted
      {0xC7, 0xC7, 0x00},
      {0xA8, 0x10, 0xA5},
      {0x00, 0x00, 0x88},
      {0x47, 0x47, 0x88},  // bits 6 and 2..0 carry no data
      {0x80, 0x00, 0x80},  // first read's bit 7 is result bit 3, inverted
      {0x20, 0x00, 0x8C},
      {0x10, 0x00, 0x8A},
      {0x08, 0x00, 0x89},
      {0x00, 0x80, 0x08},  // second read's bit 7 is result bit 7, inverted
      {0x00, 0x20, 0xC8},
      {0x00, 0x10, 0xA8},
      {0x00, 0x08, 0x98},
  };
  for (const NibbleCase& c : cases)
    EXPECT_EQ(AssembleNibbles(c.first, c.second), c.result)
        << std::hex << "first " << int(c.first) << " second " << int(c.second);
}

}  // namespace
