#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>

#include "end_of.h"
#include "fake_devices.h"
#include "fresh_runtime.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

namespace {

class PipeKeyboardTest : public ::testing::Test {
 protected:
  void Use(std::string input) {
    keyboard = FakeKeyboard(std::move(input));
    ResetRuntimeFor({.screen = screen, .keyboard = &keyboard});
  }
  FakeScreen screen;
  FakeKeyboard keyboard;
};

TEST_F(PipeKeyboardTest, LinesThenKeysInOrder) {
  Use("first\r\nsecond\nxy\x1b");
  EXPECT_EQ(ReadLine(), "first");
  EXPECT_EQ(ReadLine(), "second");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_EQ(ReadKey(), 27);  // on a pipe bytes are keys, Esc included
  EXPECT_FALSE(KeyPressed());
}

TEST_F(PipeKeyboardTest, ALongLineKeepsItsFirst255Characters) {
  Use(std::string(300, 'a') + "\nnext\n");
  EXPECT_EQ(ReadLine(), std::string(255, 'a'));
  EXPECT_EQ(ReadLine(), "next");
}

TEST_F(PipeKeyboardTest, TheEndOfInputGivesEmptyLinesAndEndsAKeyWait) {
  Use("last");
  EXPECT_EQ(ReadLine(), "last");
  EXPECT_EQ(ReadLine(), "");
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(EndOf([] { ReadKey(); }).code, kExitReadPastEnd);
}

TEST_F(PipeKeyboardTest, WaitingFlushesTheConsoleFirst) {
  Use("\n");
  WriteText("prompt ");
  EXPECT_EQ(screen.output, "");
  ReadLine();
  EXPECT_EQ(screen.output, "prompt ");
}

TEST_F(PipeKeyboardTest, ABreakEmptiesTheKeyboardWritesCaretCAndEnds255) {
  Use("abc");
  EXPECT_TRUE(KeyPressed());
  RaiseBreakForTest();
  EXPECT_EQ(EndOf([] { KeyPressed(); }).code, kExitBreak);
  EXPECT_EQ(screen.output, "^C\r\n");
  EXPECT_FALSE(KeyPressed());  // the keys typed ahead are gone
}

TEST_F(PipeKeyboardTest, ABreakIsNoticedAtTheNextConsoleOperation) {
  Use("");
  RaiseBreakForTest();
  EXPECT_EQ(EndOf([] { WriteText("x"); }).code, kExitBreak);
  FlushConsole();
  EXPECT_EQ(screen.output, "^C\r\n");
}

// A terminal that hands out scripted chunks, one per read; an empty chunk is
// a read whose time ran out.
struct ScriptedTerminal : FakeKeyboard {
  explicit ScriptedTerminal(std::deque<std::string> chunks)
      : FakeKeyboard(std::move(chunks), KeySource::Terminal) {}
};

TEST(TerminalKeyboardTest, EscapeSequencesBecomeScanCodesAndALoneEscIsEsc) {
  FakeScreen screen;
  ScriptedTerminal terminal({"\x1b[A", "\x1b", "", "\x1b", "[B", "q"});
  ResetRuntimeFor({.screen = screen, .keyboard = &terminal});
  std::vector<int> keys;
  for (int i = 0; i < 6; ++i) keys.push_back(ReadKey());
  EXPECT_EQ(keys, (std::vector<int>{0, 72, 27, 0, 80, 'q'}));
  EXPECT_FALSE(terminal.modes.empty());
  EXPECT_FALSE(terminal.modes.back());  // single keys: no line mode
}

TEST(TerminalKeyboardTest, ReadLineSwitchesToLineModeAndKeepsKeysTypedAhead) {
  FakeScreen screen;
  ScriptedTerminal terminal({"ab", "c\n"});
  ResetRuntimeFor({.screen = screen, .keyboard = &terminal});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadLine(), "abc");
  // Line mode while the line is typed, single keys without echo once it ends.
  EXPECT_EQ(terminal.modes, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(CurrentRow(), 2);  // the terminal's echo of Enter moved the cursor
}

// A keyboard whose reads fail with the error, after the break if one is to
// come with it (a terminal that hangs up sends SIGHUP).
struct FailingKeyboard : FakeKeyboard {
  FailingKeyboard(bool terminal, int error, bool breakWithIt = false)
      : FakeKeyboard({}, terminal ? KeySource::Terminal : KeySource::Pipe) {
    failWith = error;
    if (breakWithIt) atRead = RaiseBreakForTest;
  }
};

// A failed read is neither a key nor the end of the input, at a line, a key
// or a look for one: the run ends with the OS's number, or by the break that
// came with it.
TEST(FailingKeyboardTest, EndsTheRunWithTheErrorOrTheBreakThatCameWithIt) {
  const std::pair<const char*, std::function<void()>> waits[] = {
      {"ReadLine", [] { ReadLine(); }},
      {"ReadKey", [] { ReadKey(); }},
      {"KeyPressed", [] { KeyPressed(); }},
  };
  for (bool terminal : {false, true}) {
    for (const auto& [name, wait] : waits) {
      SCOPED_TRACE(std::string(name) + (terminal ? " on a terminal" : " on a pipe"));
      for (int error : {EIO, EISDIR}) {
        FakeScreen screen;
        FailingKeyboard keyboard(terminal, error);
        ResetRuntimeFor({.screen = screen, .keyboard = &keyboard});
        EndOfRun end = EndOf(wait);
        EXPECT_EQ(end.code, error);
        EXPECT_EQ(end.errors, std::string("kelvaro: keyboard input: ") + std::strerror(error) + "\n");
      }
      FakeScreen screen;
      FailingKeyboard hungUp(terminal, EIO, true);
      ResetRuntimeFor({.screen = screen, .keyboard = &hungUp});
      EXPECT_EQ(EndOf(wait).code, kExitBreak);
    }
  }
}

}  // namespace
