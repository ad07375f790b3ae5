#include "hardware/card.h"

#include "hardware/bus.h"
#include "platform/pc/pulse_observer.h"
#include "hardware_fixture.h"

namespace {

constexpr uint16_t kData = 0x378;
constexpr uint16_t kStatus = 0x379;
constexpr uint16_t kControl = 0x37A;

// Status bits 7 (inverted), 5, 4, 3 that carry one half of a byte read.
uint8_t StatusFor(uint8_t half) {
  // This is the reverse of the nibble assembly: half 5 becomes Dh, whose bit 3 moves to bit 7 and
  // whose low three bits move to 5 to 3, giving A8h.
  uint8_t pins = half ^ 0x08;
  return static_cast<uint8_t>(((pins & 0x08) << 4) | ((pins & 0x07) << 3));
}
uint8_t FirstStatus(uint8_t value) { return StatusFor(value & 0x0F); }
uint8_t SecondStatus(uint8_t value) { return StatusFor(value >> 4); }

// One bus transfer as the card sees it; a read names the byte the card shows.
struct Transfer {
  bool write;
  uint8_t busRegister;
  uint8_t value;
};
Transfer W(uint8_t busRegister, uint8_t value) { return {true, busRegister, value}; }
Transfer R(uint8_t busRegister, uint8_t shown) { return {false, busRegister, shown}; }

// The port accesses of the transfers with a settle count of 1.
std::vector<PortAccess> PortAccessesOf(const std::vector<Transfer>& transfers) {
  std::vector<PortAccess> accesses;
  auto control = [&](uint8_t value) { accesses.push_back(Out(kControl, value)); };
  auto settle = [&](uint8_t value) { accesses.push_back(In(kControl, value)); };
  // A write and a read both come to 11 accesses at this settle count, four of them for the
  // register byte that opens either one.
  for (const Transfer& t : transfers) {
    accesses.push_back(Out(kData, t.busRegister));
    control(0x14), settle(0x14), control(0x10);
    if (t.write) {
      control(0x12);
      accesses.push_back(Out(kData, t.value));
      control(0x1B), settle(0x1B), control(0x13), settle(0x13), control(0x10);
    } else {
      control(0x1A), settle(0x1A), accesses.push_back(In(kStatus, FirstStatus(t.value)));
      control(0x18), settle(0x18), accesses.push_back(In(kStatus, SecondStatus(t.value)));
      control(0x10);
    }
  }
  return accesses;
}

// A card in slot 2 (bus registers 20h to 23h) behind port 1.
class CardTest : public HardwareTest {
 protected:
  void SetUp() override {
    HardwareTest::SetUp();
    AttachInterface(kData, 7, 1, nullptr);
    port.log.clear();
  }
  void Select(uint8_t slot, uint8_t burnTime) {
    SelectCard(slot, burnTime);
    // SelectCard makes two transfers of its own, which would otherwise stand in front of those the
    // test expects.
    port.log.clear();
  }
  // The card will show these bytes at its reads, in order.
  void CardShows(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) {
      // BusRead samples the low half first, so the two statuses must be queued in this order.
      port.statusQueue.push_back(FirstStatus(byte));
      port.statusQueue.push_back(SecondStatus(byte));
    }
  }
};

// Proves the helpers above against BusRead for all 256 values; the other tests lean on them when
// they script a card's answer.
TEST_F(CardTest, StatusScriptGivesTheByteBack) {
  for (unsigned value = 0; value < 256; ++value) {
    CardShows({static_cast<uint8_t>(value)});
    EXPECT_EQ(BusRead(0x20), value);
  }
}

TEST_F(CardTest, SelectReadsPortAThenSetsAllInputs) {
  struct Case {
    uint8_t slot;
    uint8_t firstRegister;
  };
  // The first register is the slot times 16, so slot 15 starts at F0h and its mode register is
  // F3h, the highest slot that still fits a byte.
  for (Case c : {Case{0, 0x00}, Case{2, 0x20}, Case{15, 0xF0}}) {
    port.log.clear();
    CardShows({0x77});
    SelectCard(c.slot, 50);
    EXPECT_EQ(port.log, PortAccessesOf({R(c.firstRegister, 0x77), W(c.firstRegister + 3, 0x9B)}))
        << "slot " << int(c.slot);
    EXPECT_EQ(Card.CardBase, c.firstRegister);
    EXPECT_EQ(Card.BurnTime, 50);
  }
}

TEST_F(CardTest, SlotAbove15StopsBeforeAnythingChanges) {
  Select(3, 20);
  EXPECT_EQ(EndOf([] { SelectCard(16, 99); }).code, kExitConsistencyStop);
  EXPECT_TRUE(port.log.empty());
  EXPECT_EQ(Card.CardBase, 0x30);
  EXPECT_EQ(Card.BurnTime, 20);
}

TEST_F(CardTest, ReadCellSendsAddressLowByteFirst) {
  Select(2, 50);
  CardShows({0x5A});
  // Mode word 90h goes out before the address, the data comes from port A at 20h, and 9Bh sets all
  // ports back to inputs.
  EXPECT_EQ(ReadCell(0x1234), 0x5A);
  EXPECT_EQ(port.log, PortAccessesOf({W(0x23, 0x90), W(0x21, 0x34), W(0x22, 0x12), R(0x20, 0x5A),
                                      W(0x23, 0x9B)}));
}

// A wait, with the number of port accesses made before it.
struct Wait {
  size_t afterAccesses;
  unsigned milliseconds;
  bool operator==(const Wait&) const = default;
};

// Where in a port log the card told of its pulses.
class PulseMarks : public PulseObserver {
 public:
  explicit PulseMarks(const std::vector<PortAccess>& log) : log_(log) { SetPulseObserver(this); }
  ~PulseMarks() override { SetPulseObserver(nullptr); }
  void ObservePulseBegins() override {
    marks.push_back("begins at " + std::to_string(log_.size()));
  }
  void ObservePulseEnded(uint16_t cell, unsigned milliseconds) override {
    marks.push_back("ended at " + std::to_string(log_.size()) + ", cell " + std::to_string(cell) +
                    ", " + std::to_string(milliseconds) + " ms");
  }
  std::vector<std::string> marks;

 private:
  const std::vector<PortAccess>& log_;
};

struct BurnCase {
  const char* name;
  uint8_t burnTime;
  uint8_t shownAtVerify;
  bool verified;
};
void PrintTo(const BurnCase& c, std::ostream* out) { *out << c.name; }

class BurnTest : public CardTest, public ::testing::WithParamInterface<BurnCase> {};

// The wait lies between the data byte and the mode word 90h; the address is
// sent again after 90h; 9Bh ends the operation whatever the verify gave. The
// pulse is told from before the data byte's transfer to after the mode
// word's.
TEST_P(BurnTest, ProgramsThenVerifies) {
  const BurnCase& c = GetParam();
  Select(2, c.burnTime);
  PulseMarks pulses(port.log);
  std::vector<Wait> marked;
  clock.atDelay = [&](unsigned milliseconds) { marked.push_back({port.log.size(), milliseconds}); };

  CardShows({c.shownAtVerify});
  EXPECT_EQ(BurnCell(0x1234, 0xA5), c.verified);

  std::vector<Transfer> programming = {W(0x23, 0x80), W(0x21, 0x34), W(0x22, 0x12), W(0x20, 0xA5)};
  std::vector<Transfer> whole = programming;
  for (Transfer t :
       {W(0x23, 0x90), W(0x21, 0x34), W(0x22, 0x12), R(0x20, c.shownAtVerify), W(0x23, 0x9B)})
    whole.push_back(t);
  EXPECT_EQ(port.log, PortAccessesOf(whole));
  std::vector<Wait> waits;
  if (c.burnTime != 0) waits.push_back({PortAccessesOf(programming).size(), c.burnTime});
  EXPECT_EQ(marked, waits);
  std::vector<Transfer> toModeWord = programming;
  toModeWord.push_back(W(0x23, 0x90));
  std::vector<Transfer> toDataByte(programming.begin(), programming.end() - 1);
  EXPECT_EQ(pulses.marks, (std::vector<std::string>{
                              "begins at " + std::to_string(PortAccessesOf(toDataByte).size()),
                              "ended at " + std::to_string(PortAccessesOf(toModeWord).size()) +
                                  ", cell 4660, " + std::to_string(c.burnTime) + " ms"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BurnTest,
                         ::testing::Values(BurnCase{"Verified", 50, 0xA5, true},
                                           BurnCase{"LongestTime", 255, 0xA5, true},
                                           BurnCase{"NoWait", 0, 0xA5, true},
                                           BurnCase{"VerifyFails", 50, 0xFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardTest, BurnFailsOnADifferenceInAnyBit) {
  Select(2, 0);
  for (unsigned bit = 0; bit < 8; ++bit) {
    // One flipped bit at a time, such as A4h for bit 0, shows that the verify compares the whole
    // byte and not just bits that failed to program.
    CardShows({static_cast<uint8_t>(0xA5 ^ (1u << bit))});
    EXPECT_FALSE(BurnCell(0x0000, 0xA5)) << "bit " << bit;
  }
}

}  // namespace
