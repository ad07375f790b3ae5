/*
 * Checks how a run ends: exit procedures are called from the head of a chain, and a runtime error
 * is reported with its code and place. Each procedure puts back the head saved when it was
 * installed, which is how RunExitChain reaches the next one.
 */
#include <gtest/gtest.h>

#include "fake_devices.h"
#include "platform/console.h"
#include "platform/exit_chain.h"
#include "platform/program_end.h"
#include "platform/run_end.h"

namespace {

std::string order;
ExitProcedure savedFirst = nullptr;
ExitProcedure savedSecond = nullptr;

void First() {
  SetExitChainHead(savedFirst);
  order += "first ";
}

void Second() {
  SetExitChainHead(savedSecond);
  order += "second ";
  Halt(7);  // an end inside an exit procedure: the chain still goes on
}

TEST(ExitChainTest, RunsNewestFirstEachPuttingBackItsSavedHead) {
  order.clear();
  SetExitChainHead(nullptr);
  savedFirst = ExitChainHead();
  SetExitChainHead(First);
  savedSecond = ExitChainHead();
  SetExitChainHead(Second);
  // Starts with code 3; the Halt(7) inside Second replaces it, and First still runs.
  EXPECT_EQ(RunExitChain(ProgramEnd{3}).code, 7);
  EXPECT_EQ(order, "second first ");
  EXPECT_EQ(ExitChainHead(), nullptr);
}

TEST(RuntimeErrorTest, ReportsCodeInThreeDigitsAndTheSourcePosition) {
  FakeScreen screen;
  ConsoleInit(screen);
  // IoError must stay exactly two lines below, since the report names its line.
  int line = __LINE__ + 2;
  try {
    IoError(28, "image.bin: write");
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(WriteRunEnd(end), 28);
  }
  EXPECT_TRUE(screen.output.starts_with("Runtime error 028 at ")) << screen.output;
  EXPECT_TRUE(screen.output.ends_with("program_end_test.cpp:" + std::to_string(line) + ".\r\n"))
      << screen.output;
}

}  // namespace
