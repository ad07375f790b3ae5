// The options before kelvaro's positional arguments: the burn's algorithm.
#include <gtest/gtest.h>

#include "front/command_line.h"
#include "front/leading_options.h"
#include "front_fixture.h"
#include "jobs/job_settings.h"
#include "support/end_of.h"
#include "support/fresh_runtime.h"

namespace {

// Stops after the parse and runs no job, so that a test can compare the global Settings with the
// arguments that gave them.
class LeadingOptionsTest : public FrontTest {
 protected:
  // Resets the runtime first, which hands over the arguments and keeps one case's Settings out of
  // the next. The leading options must be gone before the positional arguments are parsed. A code
  // of kNoEnd means that both calls returned; a refusal ends the run inside EndOf, and its stderr
  // text is then read from the result, not from the fixture's errors.
  EndOfRun ParseWithOptions(const std::vector<std::string>& arguments) {
    ResetRuntimeFor({screen, &keyboard, &clock, &ports}, dir.Named(arguments));
    return EndOf([] {
      TakeLeadingOptions();
      ParseCommandLine();
    });
  }
  // The runtime is given this object's address, so it has to outlive the call of ParseWithOptions;
  // Run makes a keyboard of its own instead.
  FakeKeyboard keyboard;
};

TEST_F(LeadingOptionsTest, TakeTheAlgorithmAndLeaveThePositionalArguments) {
  WriteWholeFile(dir.File("five.bin"), "12345");
  const struct {
    std::vector<std::string> arguments;
    bool intelligent;
    // 25 where --intelligent names no number; the cases include both ends of the accepted range, 1
    // and 255.
    uint8_t mostPulses;
    uint8_t factor;
    // 50 without the option and 1 with it, unless the positional time is given: "$10", "2" after
    // --intelligent=15 gives start 16 and time 2, while the factor stays at 3.
    uint8_t burnTime;
    uint16_t start;
  } cases[] = {
      {{"1", "0", "B", "@five.bin"}, false, 25, 3, 50, 0},
      {{"--intelligent", "1", "0", "B", "@five.bin"}, true, 25, 3, 1, 0},
      {{"--intelligent=15", "1", "0", "B", "@five.bin", "$10", "2"}, true, 15, 3, 2, 16},
      {{"--intelligent=15,4", "1", "0", "B", "@five.bin"}, true, 15, 4, 1, 0},
      {{"--intelligent=1,0", "1", "0", "B", "@five.bin"}, true, 1, 0, 1, 0},
      {{"--intelligent=255,15", "1", "0", "B", "@five.bin"}, true, 255, 15, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    // Asserted, since Settings say nothing useful after a refused parse; the first refusal leaves
    // the whole test, and the later cases are not tried.
    ASSERT_EQ(ParseWithOptions(c.arguments).code, kNoEnd) << screen.output;
    EXPECT_EQ(Settings.Command, 'B');
    EXPECT_EQ(Settings.FileName, dir.File("five.bin"));
    EXPECT_EQ(Settings.Intelligent, c.intelligent);
    EXPECT_EQ(Settings.MostPulses, c.mostPulses);
    EXPECT_EQ(Settings.OverprogramFactor, c.factor);
    EXPECT_EQ(Settings.BurnTime, c.burnTime);
    EXPECT_EQ(Settings.StartAddress, c.start);
  }
}

// An empty number is refused, not replaced by its default, both after "=" and after the comma.
// What follows the first comma counts as FACTOR, so "25,3,1" fails there and not as a third
// number.
TEST_F(LeadingOptionsTest, AnOptionThatCannotBeTakenIsRefusedBeforeAnythingIsDone) {
  WriteWholeFile(dir.File("five.bin"), "12345");
  const struct {
    std::string option;
    std::string why;
  } cases[] = {
      {"--intelligent=", "PULSES is no number 1 to 255"},
      {"--intelligent=0", "PULSES is no number 1 to 255"},
      {"--intelligent=256", "PULSES is no number 1 to 255"},
      {"--intelligent=x,3", "PULSES is no number 1 to 255"},
      {"--intelligent=25,", "FACTOR is no number 0 to 15"},
      {"--intelligent=25,16", "FACTOR is no number 0 to 15"},
      {"--intelligent=25,3,1", "FACTOR is no number 0 to 15"},
      {"--intelligentx", "not --intelligent[=PULSES[,FACTOR]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // The fixture's screen is shared by the cases, so it is emptied for row 1 to come from this
    // case alone.
    screen.output.clear();
    EndOfRun end = ParseWithOptions({c.option, "1", "0", "B", "@five.bin"});
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.errors, "kelvaro: refused: option \"" + c.option + "\": " + c.why + "; nothing was done\n");
    EXPECT_EQ(Screen().Row(1), "Ungültige Option.");
    // The log is not cleared between cases, so it has to stay empty over the whole loop.
    EXPECT_TRUE(ports.log.empty());
  }
}

// For L and P the length left out is the chip's size less the start: a 2764A from $1000 leaves
// 8192 - 4096 = 4096 cells. A length that is given stands, and B and V take the file's 4096 bytes,
// which from $F000 end exactly at the last cell of a 27512.
TEST_F(LeadingOptionsTest, TheChipsTypeGivesTheWholeChipWhereTheRangeIsLeftOut) {
  WriteWholeFile(dir.File("four-k.bin"), std::string(4096, 'x'));
  const struct {
    std::vector<std::string> arguments;
    uint16_t start;
    // Wider than the start, because a whole 27512 is 65536 cells, one more than 16 bits hold.
    int32_t length;
  } cases[] = {
      {{"--type=2716", "1", "0", "L", "@n.bin"}, 0, 2048},
      {{"--type", "27C256", "1", "0", "L", "@n.bin"}, 0, 32768},
      {{"--type=2764A", "1", "0", "L", "@n.bin", "$1000"}, 0x1000, 0x1000},
      {{"--type=27c512", "1", "0", "P"}, 0, 65536},
      {{"--type=27128a", "1", "0", "P", "16383"}, 16383, 1},
      {{"--type=2716", "1", "0", "L", "@n.bin", "0", "16"}, 0, 16},
      {{"--type=2732", "1", "0", "B", "@four-k.bin"}, 0, 4096},
      {{"--type=27512", "--intelligent", "1", "0", "V", "@four-k.bin", "$F000"}, 0xF000, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    ASSERT_EQ(ParseWithOptions(c.arguments).code, kNoEnd) << screen.output;
    EXPECT_EQ(Settings.StartAddress, c.start);
    EXPECT_EQ(Settings.Length, c.length);
  }
}

// The last cell reached is start + count - 1, and it may equal the chip's last cell but not pass
// it: 2000 + 49 - 1 = 2048 is refused on a 2716, which ends at 2047. A start of 2048 leaves no
// cells at all, yet the refusal speaks of 1.
TEST_F(LeadingOptionsTest, TheChipsTypeRefusesWhatReachesPastItsLastCell) {
  WriteWholeFile(dir.File("four-k.bin"), std::string(4096, 'x'));
  const struct {
    std::vector<std::string> arguments;
    std::string message;
    std::string why;
  } cases[] = {
      {{"--type=2716", "1", "0", "B", "@four-k.bin"}, "Das paßt nicht in dieses Eprom!",
       "the image's 4096 bytes from cell 0 reach cell 4095, past 2047, the last of a 2716"},
      {{"--type=2732", "1", "0", "V", "@four-k.bin", "1"}, "Das paßt nicht in dieses Eprom!",
       "the image's 4096 bytes from cell 1 reach cell 4096, past 4095, the last of a 2732"},
      {{"--type=2716", "1", "0", "L", "@n.bin", "2000", "49"}, "Das paßt nicht in dieses Eprom!",
       "49 cells from cell 2000 reach cell 2048, past 2047, the last of a 2716"},
      {{"--type=2716", "1", "0", "P", "2048"}, "Das paßt nicht in dieses Eprom!",
       "1 cells from cell 2048 reach cell 2048, past 2047, the last of a 2716"},
      {{"--type=2766", "1", "0", "P"}, "Ungültige Option.",
       "option \"--type=2766\": not one of 2716, 2732, 2764, 27128, 27256, 27512 (also 27C..., ...A)"},
      {{"--type"}, "Ungültige Option.", "option \"--type\": needs a type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    screen.output.clear();
    EndOfRun end = ParseWithOptions(c.arguments);
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.errors, "kelvaro: refused: " + c.why + "; nothing was done\n");
    // Only the end of the last row is compared, so text before the message does not matter.
    EXPECT_TRUE(Screen().Rows().back().ends_with(c.message)) << screen.output;
    EXPECT_TRUE(ports.log.empty());
  }
}

// Four arguments are given, but only three remain once the option is taken, and it is those that
// are counted. The usage is no failure: the exit code is 0.
TEST_F(LeadingOptionsTest, WithTheOptionFewerThanFourArgumentsStillShowTheUsage) {
  EXPECT_EQ(Run({"--intelligent", "1", "0", "B"}), 0);
  ScreenModel tall(80, 40);  // the usage screen is longer than 25 rows
  tall.Feed(screen.output);
  EXPECT_EQ(tall.Row(2), "KELVARO");
}

}  // namespace
