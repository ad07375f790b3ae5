// The port accesses of a whole run, as the workbench's trace records them,
// against the protocol written out here on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "sim_run.h"

namespace {

class Expected {
 public:
  void Out(unsigned address, unsigned value) { Line("out", address, value); }
  void In(unsigned address, int value = -1) { Line("in", address, value); }

  void Settle(unsigned control) {
    for (int i = 0; i < 3; ++i) In(0x37A, control);  // three control reads
  }
  void Select(unsigned busRegister) {
    Out(0x378, busRegister);
    Out(0x37A, 0x14);
    Settle(0x14);
    Out(0x37A, 0x10);
  }
  void BusWrite(unsigned busRegister, unsigned value) {
    Select(busRegister);
    Out(0x37A, 0x12);
    Out(0x378, value);
    Out(0x37A, 0x1B);
    Settle(0x1B);
    Out(0x37A, 0x13);
    Settle(0x13);
    Out(0x37A, 0x10);
  }
  void BusRead(unsigned busRegister) {
    Select(busRegister);
    Out(0x37A, 0x1A);
    Settle(0x1A);
    In(0x379);
    Out(0x37A, 0x18);
    Settle(0x18);
    In(0x379);
    Out(0x37A, 0x10);
  }
  void ReadCell(unsigned address) {
    BusWrite(0x03, 0x90);
    BusWrite(0x01, address & 0xFF);
    BusWrite(0x02, address >> 8);
    BusRead(0x00);
    BusWrite(0x03, 0x9B);
  }
  std::vector<std::string> lines;

 private:
  void Line(const char* direction, unsigned address, int value) {
    char text[32];
    if (value < 0)
      std::snprintf(text, sizeof text, "%s %04X", direction, address);
    else
      std::snprintf(text, sizeof text, "%s %04X %02X", direction, address, value);
    lines.push_back(text);
  }
};

// The trace without its times; status reads without their values, which are
// the box's answer rather than the program's doing.
std::vector<std::string> Accesses(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  std::string time, direction, address, value;
  while (in >> time >> direction >> address >> value) {
    if (direction == "end") {
      std::string rest;
      std::getline(in, rest);
      lines.push_back("end " + address + " " + value + rest);
    } else if (direction == "in" && address == "0379") {
      lines.push_back("in 0379");
    } else {
      lines.push_back(direction + " " + address + " " + value);
    }
  }
  return lines;
}

TEST(TraceTest, AReadRunsExactlyTheProtocolAndGivesTheHookBack) {
  TempDir dir;
  ProgramRun run = RunWithPipes(
      Sim({"--trace", dir.File("trace.txt"), "--", "1", "0", "L", dir.File("x.bin"), "5", "2"}),
      "\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Expected expected;
  // attach on line 7: save the mask bit, enable the line, port idle
  expected.In(0x21, 0xB8);
  expected.In(0x21, 0xB8);
  expected.Out(0x21, 0x38);
  expected.Out(0x37A, 0x10);
  // select the card in slot 0, then one read of cell 0
  expected.BusRead(0x00);
  expected.BusWrite(0x03, 0x9B);
  expected.ReadCell(0);
  // the job: cells 5 and 6
  expected.ReadCell(5);
  expected.ReadCell(6);
  // both read FFh: the card is asked whether it answers
  expected.BusWrite(0x03, 0x90);
  expected.BusWrite(0x01, 0x55);
  expected.BusRead(0x01);
  expected.BusWrite(0x01, 0xAA);
  expected.BusRead(0x01);
  expected.BusWrite(0x03, 0x9B);
  // the exit: the status step, then the line's mask bit comes back
  expected.In(0x379);
  expected.lines.push_back("out 0379 08");
  expected.In(0x21, 0x38);
  expected.Out(0x21, 0xB8);
  expected.lines.push_back("end mask B8 vector0F default");
  EXPECT_EQ(Accesses(ReadWholeFile(dir.File("trace.txt"))), expected.lines);
}

TEST(TraceTest, ARunThatIsRefusedTouchesNoPort) {
  TempDir dir;
  ProgramRun run = RunWithPipes(
      Sim({"--trace", dir.File("trace.txt"), "--", "1", "16", "L", dir.File("x.bin"), "0", "2"}),
      "");
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> lines = Accesses(ReadWholeFile(dir.File("trace.txt")));
  EXPECT_EQ(lines, (std::vector<std::string>{"end mask B8 vector0F default"}));
}

}  // namespace
