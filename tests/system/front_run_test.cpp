// Whole runs of kelvaro-sim with piped input, as a script would run it.
#include <gtest/gtest.h>
#include <signal.h>

#include "run_program.h"
#include "screen_model.h"

namespace {

ScreenModel Seen(const ProgramRun& run) {
  ScreenModel screen;
  screen.Feed(run.output);
  return screen;
}

TEST(FrontRunTest, TheUsageScreenEndsWithZero) {
  ProgramRun run = RunWithPipes(Sim({"1", "0", "L"}), "");
  EXPECT_EQ(run.exitCode, 0);
  ScreenModel screen = Seen(run);
  EXPECT_EQ(screen.Row(2), "KELVARO");
  EXPECT_EQ(screen.Row(24), "             2 Elektor     5 Tektronix");
}

TEST(FrontRunTest, RefusalsEndWithOne) {
  TempDir dir;
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"0", "0", "L", dir.File("a"), "0", "1"}, "Ungültiger Druckerport."},
      {{"1", "0", "B", dir.File("missing")}, "Datei existiert nicht."},
      {{"1", "0", "L", dir.File("a"), "0", "65537"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunWithPipes(Sim(c.arguments), "");
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_EQ(Seen(run).Rows(), (std::vector<std::string>{"", c.message}));
    EXPECT_EQ(run.errors, "");
  }
}

TEST(FrontRunTest, ArgumentsOfAnyLengthOrContentAreRefusedCleanly) {
  TempDir dir;
  std::string huge(100000, 'x');
  const std::vector<std::vector<std::string>> cases = {
      {huge, huge, huge, huge},
      {"1", "0", "B", dir.File(std::string(300, 'n'))},
      {"1", "0", "L", dir.File("a"), huge, "1"},
      {"1", "0", "L", dir.File("a"), "0", "1", std::string(1000, '9')},
      {"\x01\xff", "\x1b[2J", "\xc3\x28", "-"},
  };
  for (const auto& arguments : cases) {
    ProgramRun run = RunWithPipes(Sim(arguments), "");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.timedOut);
  }
}

TEST(FrontRunTest, CtrlCAtTheEnterPromptEndsWith255AndOneCaretC) {
  TempDir dir;
  ProgramRun run = RunWithPipes(Sim({"1", "0", "L", dir.File("a.bin"), "0", "16"}), "",
                                {{"drücken Sie bitte Enter.", "", SIGINT}});
  EXPECT_EQ(run.exitCode, 255);
  ScreenModel screen = Seen(run);
  std::vector<std::string> rows = screen.Rows();
  EXPECT_EQ(rows.back(), "^C");
  EXPECT_EQ(run.output.find("^C"), run.output.rfind("^C"));
}

TEST(FrontRunTest, SigtermAndSighupEndTheSameWay) {
  for (int signal : {SIGTERM, SIGHUP}) {
    TempDir dir;
    ProgramRun run = RunWithPipes(Sim({"1", "0", "L", dir.File("a.bin"), "0", "16"}), "",
                                  {{"drücken Sie bitte Enter.", "", signal}});
    EXPECT_EQ(run.exitCode, 255) << signal;
    EXPECT_EQ(Seen(run).Rows().back(), "^C");
  }
}

}  // namespace
