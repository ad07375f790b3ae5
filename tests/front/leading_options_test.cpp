// The options before kelvaro's positional arguments: the burn's algorithm.
#include <gtest/gtest.h>

#include "front/command_line.h"
#include "front/leading_options.h"
#include "front_fixture.h"
#include "jobs/job_settings.h"
#include "support/end_of.h"
#include "support/fresh_runtime.h"

namespace {

class LeadingOptionsTest : public FrontTest {
 protected:
  EndOfRun ParseWithOptions(const std::vector<std::string>& arguments) {
    ResetRuntimeFor({screen, &keyboard, &clock, &ports}, dir.Named(arguments));
    return EndOf([] {
      TakeLeadingOptions();
      ParseCommandLine();
    });
  }
  FakeKeyboard keyboard;
};

TEST_F(LeadingOptionsTest, TakeTheAlgorithmAndLeaveThePositionalArguments) {
  WriteWholeFile(dir.File("five.bin"), "12345");
  const struct {
    std::vector<std::string> arguments;
    bool intelligent;
    uint8_t mostPulses;
    uint8_t factor;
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
    screen.output.clear();
    EndOfRun end = ParseWithOptions({c.option, "1", "0", "B", "@five.bin"});
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.errors, "kelvaro: refused: option \"" + c.option + "\": " + c.why + "; nothing was done\n");
    EXPECT_EQ(Screen().Row(1), "Ungültige Option.");
    EXPECT_TRUE(ports.log.empty());
  }
}

TEST_F(LeadingOptionsTest, WithTheOptionFewerThanFourArgumentsStillShowTheUsage) {
  EXPECT_EQ(Run({"--intelligent", "1", "0", "B"}), 0);
  EXPECT_EQ(Screen().Row(2), "KELVARO");
}

}  // namespace
