// Whole runs on a pseudo-terminal: keys that a terminal would act on itself.
// At the line prompts the terminal echoes what is typed; a control key or a
// key's escape sequence must show as ^X there and not move the cursor or clear
// the screen. Ctrl-\, Ctrl-Z and Ctrl-D are keys like any other, as on the PC:
// only Ctrl-C breaks.
#include <gtest/gtest.h>
#include <signal.h>

#include "dialogue_lines.h"
#include "run_in_pty.h"
#include "sim_run.h"

namespace {

struct TypedAtEnter {
  std::string name;
  std::string keys;  // typed before Enter
};

const TypedAtEnter kTyped[] = {
    {"Home", "\x1b[H"},
    {"ClearSequence", "\x1b[2J"},
    {"LoneEsc", "\x1b"},
    // 41 control keys echo in 82 columns: the echo takes two rows.
    {"ControlKeysOverARow", std::string(41, '\x07')},
};

class TerminalKeysTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string out = dir.File("out.bin");
  std::string image = dir.File("image.bin");
};

void PrintTo(const TypedAtEnter& typed, std::ostream* out) { *out << typed.name; }

class TypedAtEnterTest : public TerminalKeysTest,
                         public ::testing::WithParamInterface<TypedAtEnter> {};

TEST_P(TypedAtEnterTest, ShowsAsCaretLettersAndTheJobRowStaysWhole) {
  const TypedAtEnter& typed = GetParam();
  TerminalRun run = RunInPty(Sim({"--", "1", "0", "L", out, "0", "16"}),
                             {{kEnterLine, typed.keys + "\r"}});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  ScreenModel screen = Seen(run.output);
  EXPECT_EQ(screen.Row(3), "- Stellen Sie die Codierschalter gemäß dem gewünschten Eprom ein.");
  EXPECT_EQ(screen.Row(7), kEnterLine);
  std::string expected;  // the echo: a control character as ^ and its letter
  for (char key : typed.keys) {
    if (static_cast<unsigned char>(key) < 0x20) expected += {'^', static_cast<char>(key + 0x40)};
    else expected += key;
  }
  int row = 8;
  for (size_t at = 0; at < expected.size(); at += 80)
    EXPECT_EQ(screen.Row(row++), expected.substr(at, 80));
  // The opening text and the numbers written at the progress column on one row.
  EXPECT_EQ(screen.Row(row), "Lese Speicherzelle 15, fertig.");
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedAtEnterTest, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return info.param.name; });

// What the operator's line editing does to the terminal's cursor: tab stops,
// and erasing back from a wrapped row, which a terminal does not follow onto
// the row above. The progress number must still land beside its text.
const TypedAtEnter kEdited[] = {
    {"TabStops", std::string(10, '\t') + "xx"},
    {"ErasedBackAcrossTheWrap", std::string(81, 'x') + "\x7f\x7f"},
    {"LineKilledAfterTheWrap", std::string(85, 'x') + "\x15"},
};

class EditedAtEnterTest : public TerminalKeysTest,
                          public ::testing::WithParamInterface<TypedAtEnter> {};

TEST_P(EditedAtEnterTest, TheProgressNumberStaysOnTheRowOfItsText) {
  TerminalRun run = RunInPty(Sim({"--", "1", "0", "L", out, "0", "11"}),
                             {{kEnterLine, GetParam().keys + "\r"}});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  ScreenModel screen = Seen(run.output);
  int row = RowWith(screen, "Lese Speicherzelle");
  ASSERT_GT(row, 8);
  EXPECT_EQ(screen.Row(row), "Lese Speicherzelle 10, fertig.");
  EXPECT_EQ(Count(screen.Row(row - 1), "10"), 0u) << screen.Row(row - 1);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditedAtEnterTest, ::testing::ValuesIn(kEdited),
                         [](const auto& info) { return info.param.name; });

// Keys typed while the first cell is programmed are the job's, not the
// terminal's: they must not show in the job's row. The pulses take real time
// here, so the keys arrive while the first one lasts.
TEST_F(TerminalKeysTest, KeysTypedDuringTheFirstCellAreNotEchoed) {
  WriteWholeFile(image, std::string(4, '\x5a'));
  struct FirstCellCase {
    std::string name;
    std::vector<std::string> workbench;
    std::vector<OperatorStep> afterEnter;
    std::string row;
  };
  const std::string opening = "Brenne Speicherzelle 0";  // flushed with its number
  const std::string text = "Brenne Speicherzelle";
  const FirstCellCase cases[] = {
      {"Esc", {}, {{text, "\x1b"}}, opening + ", abgebrochen"},
      {"KeysBeforeAFailure", {"--no-vpp"}, {{text, "fff"}, {"(W)iederholen ?", "a"}},
       opening + " Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?"},
  };
  for (const FirstCellCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"--real-time"};
    arguments.insert(arguments.end(), c.workbench.begin(), c.workbench.end());
    for (std::string argument : {"--", "1", "0", "B", image.c_str(), "0", "255"})
      arguments.push_back(argument);
    std::vector<OperatorStep> steps = {{kEnterLine, "\r"}};
    steps.insert(steps.end(), c.afterEnter.begin(), c.afterEnter.end());
    TerminalRun run = RunInPty(Sim(arguments), steps);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    ScreenModel screen = Seen(run.output);
    EXPECT_EQ(screen.Row(RowWith(screen, opening)), c.row);
    EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  }
}

TEST_F(TerminalKeysTest, QuitSuspendAndEndOfFileKeysAreKeysAtEveryPrompt) {
  WriteWholeFile(image, std::string(8, '\x5a'));
  // Ctrl-D first on its line: a terminal would take it for the end of input,
  // and the prompts of the burn would then find no keyboard.
  TerminalRun run = RunInPty(Sim({"--weak", "3:2", "--weak", "5:2", "--weak", "6:2", "--", "1", "0",
                                  "B", image}),
                             {{kEnterLine, "\x04\x1c\x1a\r"},
                              {"(W)iederholen ?", "\x1c"},
                              {"(W)iederholen ?", "\x1a"},
                              {"(W)iederholen ?", "\x04"}},
                             "", 20000);
  ASSERT_FALSE(run.timedOut) << "the run was stopped";
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Count(run.output, "(W)iederholen ?"), 3u);
  ScreenModel screen = Seen(run.output);
  EXPECT_EQ(screen.Row(8), "^D^\\^Z");
  EXPECT_EQ(RowWith(screen, ", fertig."), 9);
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
}

// The terminal shows ^C itself for its key in line mode; a SIGINT sent by
// another program at the same prompt shows the mark the program writes.
TEST_F(TerminalKeysTest, TheBreakMarkShowsOnceWhoeverSendsTheBreak) {
  for (bool fromKey : {true, false}) {
    SCOPED_TRACE(fromKey ? "Ctrl-C" : "kill -INT");
    std::vector<OperatorStep> steps = {{kEnterLine, "ab"}};
    steps.push_back(fromKey ? OperatorStep{"ab", "\x03"} : OperatorStep{"ab", "", SIGINT});
    TerminalRun run = RunInPty(Sim({"--", "1", "0", "L", out, "0", "16"}), steps);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(Count(run.output, "^C"), 1u);
    std::string shown = run.output;
    std::erase(shown, '\x03');  // a terminal shows nothing for the byte itself
    ScreenModel screen = Seen(shown);
    EXPECT_EQ(screen.Rows().back(), "ab^C");
    EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  }
}

}  // namespace
