// The pin dump of whole runs as a logic analyzer's software reads it
// (sigrok-cli), against the trace of the same run.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "sim_run.h"
#include "support/peer_tools.h"

namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// before anything that needs the tool. The if has no braces: an else written after it would bind
// to it.
#define SKIP_WITHOUT_SIGROK()                                                                 \
  if (!HaveTool("sigrok-cli"))                                                                \
  GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli); the pin dump is " \
               << "not read back"

// One port access: value is what was written for "out" and what was read for "in". The time counts
// microseconds, so it also serves as a row number in Samples.
struct Access {
  uint64_t time;
  std::string direction;
  unsigned address;
  unsigned value;
};

struct Trace {
  std::vector<Access> accesses;
  uint64_t end = 0;
};

Trace ReadTrace(const std::string& path) {
  Trace trace;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Access access;
    std::string address, value;
    words >> access.time >> access.direction >> address >> value;
    // This line goes on with words such as "mask B8". They must not reach stoul, which throws on
    // "mask"; only the time is kept.
    if (access.direction == "end") {
      trace.end = access.time;
      continue;
    }
    // The trace has bare hexadecimal digits: "037A" becomes 0x37A.
    access.address = std::stoul(address, nullptr, 16);
    access.value = std::stoul(value, nullptr, 16);
    trace.accesses.push_back(access);
  }
  return trace;
}

// One row per microsecond from time 0, one level per channel.
class Samples {
 public:
  explicit Samples(const std::string& vcd) {
    // The path reaches the shell as $0 and not as part of the script, so its characters need no
    // escaping. With exec the exit code is that of sigrok-cli itself.
    ProgramRun run = RunWithPipes({"/bin/sh", "-c", "exec sigrok-cli -I vcd -i \"$0\" -O csv", vcd}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "") << "every signal is one the reader takes";
    std::istringstream in(run.output);
    std::string line;
    const std::string channels = ": ";
    while (std::getline(in, line)) {
      if (line.starts_with("; Channels")) {
        std::istringstream names(line.substr(line.find(channels) + channels.size()));
        std::string name;
        // The order of the names gives the columns. The right side of the assignment is evaluated
        // first, so the size is taken before the new name is inserted and the first name gets 0.
        while (std::getline(names, name, ','))
          column_[name.substr(name.find_first_not_of(' '))] = column_.size();
      } else if (!line.empty() && (line[0] == '0' || line[0] == '1')) {
        std::string row;
        // Levels are single characters with commas between, so every second character is kept:
        // "1,0,1" becomes "101".
        for (size_t at = 0; at < line.size(); at += 2) row += line[at];
        rows_.push_back(row);
      }
    }
  }
  size_t Size() const { return rows_.size(); }
  // Both lookups use at(): a time past the last row or an unknown channel throws and so fails the
  // test.
  bool High(uint64_t time, const std::string& channel) const {
    return rows_.at(time).at(column_.at(channel)) == '1';
  }
  // Channel name[0] is the lowest bit: with only register[4] and register[5] high, the value is
  // 0x30.
  unsigned Bits(uint64_t time, const std::string& name, int count) const {
    unsigned value = 0;
    for (int bit = 0; bit < count; ++bit)
      value |= static_cast<unsigned>(High(time, name + "[" + std::to_string(bit) + "]")) << bit;
    return value;
  }

 private:
  std::map<std::string, size_t> column_;
  std::vector<std::string> rows_;
};

constexpr unsigned kData = 0x378, kStatus = 0x379, kControl = 0x37A;

// Every microsecond's connector levels against the registers the trace wrote
// and read: Strobe, Auto Feed and Select In are inverted on the wire, and so
// is Busy. Tells each difference.
std::vector<std::string> WireAgainstTrace(const Samples& wire, const Trace& trace) {
  std::vector<std::string> differences;
  auto expect = [&](uint64_t time, const std::string& channel, bool high) {
    if (wire.High(time, channel) != high)
      differences.push_back(std::to_string(time) + " " + channel + (high ? " should be 1" : " should be 0"));
  };
  // Until the first write both registers count as 0, which on the wire means data and Init low,
  // but Strobe, AutoFeed and SelectIn high.
  unsigned data = 0, control = 0;
  size_t next = 0;
  for (uint64_t time = 0; time < wire.Size(); ++time) {
    // All accesses of one microsecond are applied before the levels are compared, so the last
    // write to a register counts. The trace must be in order of time: an access earlier than its
    // predecessor would stop next there for good.
    for (; next < trace.accesses.size() && trace.accesses[next].time == time; ++next) {
      const Access& access = trace.accesses[next];
      if (access.direction == "out" && access.address == kData) data = access.value;
      if (access.direction == "out" && access.address == kControl) control = access.value;
      // The status lines are compared only at the moment of a read, as the trace says nothing
      // about them in between.
      if (access.direction == "in" && access.address == kStatus) {
        expect(time, "Busy", (access.value & 0x80) == 0);
        expect(time, "Ack", (access.value & 0x40) != 0);
        expect(time, "PaperEnd", (access.value & 0x20) != 0);
        expect(time, "Select", (access.value & 0x10) != 0);
        expect(time, "Error", (access.value & 0x08) != 0);
      }
    }
    for (int bit = 0; bit < 8; ++bit) expect(time, "data[" + std::to_string(bit) + "]", (data >> bit) & 1);
    // For example, control 0x1B has bits 0, 1 and 3 set and bit 2 clear: all four lines are low.
    expect(time, "Strobe", (control & 0x01) == 0);
    expect(time, "AutoFeed", (control & 0x02) == 0);
    expect(time, "Init", (control & 0x04) != 0);
    expect(time, "SelectIn", (control & 0x08) == 0);
  }
  return differences;
}

// Each bus read as the wire alone shows it: while Select In is low and Strobe
// high the box presents the low half (Auto Feed low), then the high half on
// pins 11, 12, 13 and 15.
std::vector<std::string> ReadsOnTheWire(const Samples& wire) {
  std::vector<std::string> reads;
  // Kept from the low half until the high half that follows completes the byte.
  unsigned low = 0;
  auto presenting = [&](uint64_t time) { return !wire.High(time, "SelectIn") && wire.High(time, "Strobe"); };
  // The loop looks one row ahead, so it ends before the last one; written as a sum, the condition
  // also holds for an empty dump.
  for (uint64_t time = 0; time + 1 < wire.Size(); ++time) {
    if (!presenting(time)) continue;
    // Busy is taken as it stands on the wire, without the inversion of the status register. Busy
    // and Select high with the other two low give 0xA.
    unsigned half = wire.High(time, "Busy") << 3 | wire.High(time, "PaperEnd") << 2 |
                    wire.High(time, "Select") << 1 | wire.High(time, "Error");
    bool highHalf = wire.High(time, "AutoFeed");
    if (!highHalf) low = half;
    // A half lasts many rows; only the last row of the high half yields an entry, so each read is
    // listed once. Low half 5 and high half A give A5.
    if (highHalf && !presenting(time + 1)) {
      char text[48];
      std::snprintf(text, sizeof text, "slot %u register %02X: %02X", wire.Bits(time, "slot", 4),
                    wire.Bits(time, "register", 8), half << 4 | low);
      reads.push_back(text);
    }
  }
  return reads;
}

TEST(PinDump, AReadOnTheWireAsTheTraceHasItAndTheCellsItCarries) {
  SKIP_WITHOUT_SIGROK();
  TempDir dir;
  std::string cells = Pattern(2048);
  WriteWholeFile(dir.File("chip.bin"), cells);
  ProgramRun run = RunWithPipes(
      Sim({"--type", "2716", "--chip", dir.File("chip.bin"), "--slot", "5", "--trace", dir.File("trace.txt"),
           "--vcd", dir.File("pins.vcd"), "--", "1", "5", "L", dir.File("x.bin"), "$2A", "1"}),
      "\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Trace trace = ReadTrace(dir.File("trace.txt"));
  Samples wire(dir.File("pins.vcd"));
  // Later checks use trace times as row numbers, so a dump of another length ends the test here.
  ASSERT_EQ(wire.Size(), trace.end) << "the dump lasts to the run's end";
  EXPECT_EQ(WireAgainstTrace(wire, trace), std::vector<std::string>{});
  // selecting the card reads port A before its mode is set; then cell 0 and
  // the job's cell
  char cell0[48], cell2A[48];
  // Without the cast, a byte from 0x80 up could be sign-extended where char is signed and print as
  // FFFFFF90 instead of 90.
  std::snprintf(cell0, sizeof cell0, "slot 5 register 50: %02X", static_cast<uint8_t>(cells[0]));
  std::snprintf(cell2A, sizeof cell2A, "slot 5 register 50: %02X", static_cast<uint8_t>(cells[0x2A]));
  EXPECT_EQ(ReadsOnTheWire(wire), (std::vector<std::string>{"slot 5 register 50: FF", cell0, cell2A}));
}

TEST(PinDump, AProgrammingPulseLastsTheBurnTimeInAFileOfChangesOnly) {
  SKIP_WITHOUT_SIGROK();
  TempDir dir;
  WriteWholeFile(dir.File("image.bin"), "\x12");
  ProgramRun run =
      RunWithPipes(Sim({"--slot", "3", "--trace", dir.File("trace.txt"), "--vcd", dir.File("pins.vcd"), "--",
                        "1", "3", "B", dir.File("image.bin"), "7", "4"}),
                   "\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Trace trace = ReadTrace(dir.File("trace.txt"));
  Samples wire(dir.File("pins.vcd"));
  ASSERT_EQ(wire.Size(), trace.end);
  EXPECT_EQ(WireAgainstTrace(wire, trace), std::vector<std::string>{});
  // The pulse, with the bus register written at each of its edges.
  std::vector<std::string> edges;
  // Keyed by time, to find the control write that falls on the same microsecond as an edge of the
  // pulse.
  std::map<uint64_t, unsigned> controlWrites;
  for (const Access& access : trace.accesses)
    if (access.direction == "out" && access.address == kControl) controlWrites[access.time] = access.value;
  uint64_t rise = 0;
  // Starts at 1 because each row is compared with the one before it.
  for (uint64_t time = 1; time < wire.Size(); ++time) {
    if (wire.High(time, "pulse") == wire.High(time - 1, "pulse")) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%s at control write %02X, register %02X",
                  wire.High(time, "pulse") ? "rises" : "falls",
                  controlWrites.count(time) ? controlWrites[time] : 0, wire.Bits(time, "register", 8));
    edges.push_back(text);
    // A rise stores its time and the next fall measures from it: at least 4000 rows, or 4 ms, for
    // the burn time argument 4.
    if (wire.High(time, "pulse"))
      rise = time;
    else
      EXPECT_GE(time - rise, 4000u);
  }
  // the write strobe of port A's data starts it, that of the next mode word ends it
  EXPECT_EQ(edges, (std::vector<std::string>{"rises at control write 1B, register 30",
                                             "falls at control write 1B, register 33"}));
  std::string dump = ReadWholeFile(dir.File("pins.vcd"));
  // Each time in a VCD file is a line starting with #. A dump that wrote every microsecond would
  // need thousands for the pulse alone.
  EXPECT_LE(Count(dump, "\n#"), trace.accesses.size() + 1) << "no more than one time per access";
}

}  // namespace
