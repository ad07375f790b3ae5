/*
 * Checks how a run ends: which exit procedures are called, which code is left standing, and what
 * reaches the screen and the error output. The exit procedures First and Second share the saved
 * heads and the string order, so a test clears order and builds the chain anew before it runs it.
 * The later tests start from a fresh runtime on a fake screen, end the run through IoError or
 * WriteRunEnd, and compare the code and the exact text.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "end_of.h"
#include "fake_devices.h"
#include "fresh_runtime.h"
#include "platform/run/exit_chain.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/run_end.h"

namespace {

std::string order;
ExitProcedure savedFirst = nullptr;
ExitProcedure savedSecond = nullptr;

void First() {
  SetExitChainHead(savedFirst);
  order += "first ";
}

// The saved head goes back before Halt(7), since the end leaves this procedure and nothing after
// it would run.
void Second() {
  SetExitChainHead(savedSecond);
  order += "second ";
  Halt(7);  // an end inside an exit procedure: the chain still goes on
}

// Second is installed last, so it runs first and sets the head to First. Its Halt(7) replaces the
// code 3, and First then sets the head to null, which ends the chain.
TEST(ExitChainTest, RunsNewestFirstEachPuttingBackItsSavedHead) {
  order.clear();
  SetExitChainHead(nullptr);
  savedFirst = ExitChainHead();
  SetExitChainHead(First);
  savedSecond = ExitChainHead();
  SetExitChainHead(Second);
  EXPECT_EQ(RunExitChain(ProgramEnd{3}).code, 7);
  EXPECT_EQ(order, "second first ");
  EXPECT_EQ(ExitChainHead(), nullptr);
}

// Here the run already ends by a runtime error, so the code 5 and its reason outlast the 7 from
// Second's Halt.
TEST(ExitChainTest, AnEndInsideAnExitProcedureLeavesAFailureBeforeItStanding) {
  order.clear();
  SetExitChainHead(nullptr);
  savedSecond = ExitChainHead();
  SetExitChainHead(Second);
  ProgramEnd end = RunExitChain(ProgramEnd{5, EndKind::RuntimeError, "report", "reason"});
  EXPECT_EQ(end.code, 5);
  EXPECT_EQ(end.reason, "reason");
  EXPECT_EQ(order, "second ");
}

TEST(RuntimeErrorTest, ReportsCodeInThreeDigitsAndTheSourcePosition) {
  FakeScreen screen;
  ResetRuntimeFor({screen});
  // The call to IoError must stay on the very next line, or the expected position no longer
  // matches the reported one.
  int line = __LINE__ + 1;
  EXPECT_EQ(EndOf([] { IoError(28, "image.bin: write"); }).code, 28);
  EXPECT_TRUE(screen.output.starts_with("Runtime error 028 at ")) << screen.output;
  EXPECT_TRUE(screen.output.ends_with("program_end_test.cpp:" + std::to_string(line) + ".\r\n"))
      << screen.output;
}

// The end is written once: what it writes, and a console that fails while it
// writes, which ends a run without a failure of its own by its error.
TEST(RunEndTest, WritesTheEndOnceAndAFailingConsoleEndsOnlyARunWithoutAFailure) {
  const ProgramEnd kRuntimeError{28, EndKind::RuntimeError, "Runtime error 028 at x.cpp:1.",
                                 "out.bin: write: No space left on device"};
  struct Case {
    const char* name;
    ProgramEnd end;
    int failWith;  // the console's error, 0 when it takes everything
    int code;
    std::string screen;
    std::string errors;
  };
  const Case cases[] = {
      {"halt", ProgramEnd{0}, 0, 0, "done", ""},
      {"break", ProgramEnd{kExitBreak, EndKind::Break, "^C"}, 0, kExitBreak, "done^C\r\n", ""},
      {"break the terminal showed", ProgramEnd{kExitBreak, EndKind::Break, ""}, 0, kExitBreak,
       "done\r\n", ""},
      {"runtime error", kRuntimeError, 0, 28, "done\r\nRuntime error 028 at x.cpp:1.\r\n",
       "kelvaro: out.bin: write: No space left on device\n"},
      {"halt, console fails", ProgramEnd{0}, EIO, EIO, "",
       "kelvaro: console output: Input/output error\n"},
      {"runtime error, console fails", kRuntimeError, EIO, 28, "",
       "kelvaro: out.bin: write: No space left on device\n"},
      {"break, console fails", ProgramEnd{kExitBreak, EndKind::Break, "^C"}, EIO, kExitBreak, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreen screen;
    ResetRuntimeFor({screen});
    WriteText("done");
    // The failure is set after WriteText, while "done" is still unsent. It therefore strikes
    // inside WriteRunEnd, and the failing cases expect an empty screen.
    screen.failWith = c.failWith;
    CapturedStderr errors;
    EXPECT_EQ(WriteRunEnd(c.end), c.code);
    EXPECT_EQ(errors.output, c.errors);
    EXPECT_EQ(screen.output, c.screen);
  }
}

}  // namespace
