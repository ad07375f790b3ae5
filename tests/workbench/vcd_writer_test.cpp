/*
 * Compares the text that VcdWriter appends to a string with the value change dump expected for
 * known levels. Signal number i has its level in bit i of the word given to the writer.
 */
#include "workbench/vcd_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the writer wrote.
std::string Written(const std::function<void(std::string&)>& write) {
  std::string text;
  write(text);
  return text;
}

TEST(VcdWriter, HeaderLevelsAtTheStartThenOnlyChangesUnderRisingTimes) {
  std::string text = Written([](std::string& out) {
    // 101 in binary starts a and c high and b low. At time 7, 011 raises a and b and drops c, then
    // 111 raises c again, both under a single #7. End writes its time even though no level
    // changes.
    VcdWriter writer(out, {{"port", "a"}, {"port", "b"}, {"box", "c"}}, 0b101);
    writer.Change(3, 0b100);  // a falls
    writer.Change(4, 0b100);  // nothing changed: no time
    writer.Change(7, 0b011);
    writer.Change(7, 0b111);  // the same time once
    writer.End(9);
  });
  EXPECT_EQ(text,
            "$version kelvaro-sim $end\n"
            "$timescale 1 us $end\n"
            "$scope module port $end\n"
            "$var wire 1 ! a $end\n"
            "$var wire 1 \" b $end\n"
            "$upscope $end\n"
            "$scope module box $end\n"
            "$var wire 1 # c $end\n"
            "$upscope $end\n"
            "$enddefinitions $end\n"
            "#0\n$dumpvars\n1!\n0\"\n1#\n$end\n"
            "#3\n0!\n"
            "#7\n1!\n1\"\n0#\n1#\n"
            "#9\n");
}

TEST(VcdWriter, SixtyFourSignalsEachWithItsOwnPrintableCode) {
  std::vector<VcdSignal> signals;
  // The codes run on from ! (33), so the 64th is 33 + 63 = 96, the backquote.
  for (int i = 0; i < 64; ++i) signals.push_back({"s", "n" + std::to_string(i)});
  std::string text = Written([&](std::string& out) {
    VcdWriter writer(out, signals, ~uint64_t{0});
    // The shift clears bit 63 alone.
    writer.Change(1, ~uint64_t{0} >> 1);  // the last signal falls
  });
  EXPECT_NE(text.find("$var wire 1 ! n0 $end\n"), std::string::npos);
  EXPECT_NE(text.find("$var wire 1 ` n63 $end\n"), std::string::npos);
  EXPECT_NE(text.find("1_\n1`\n$end\n"), std::string::npos) << "every signal at the start";
  EXPECT_TRUE(text.ends_with("$end\n#1\n0`\n"));
}

}  // namespace
