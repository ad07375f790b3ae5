// A run's start forgets what the run before it left, piece by piece: a
// second run in one process (a test's, a fuzzer's) starts as the first.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "fake_devices.h"
#include "fresh_runtime.h"
#include "hardware/card.h"
#include "hardware/interface.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/files/job_file.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/pc_facts.h"
#include "platform/run/break_signal.h"
#include "platform/run/exit_chain.h"
#include "platform/terminal/stderr_note.h"

namespace {

// Does nothing when called; it is a recognizable address to plant as an interrupt handler and as
// the head of the exit chain.
void LeftOverExit() {}

// One piece of state that outlives a run: leave plants it after a first reset, and forgotten tells
// after a second whether it is gone.
struct LeftOver {
  const char* piece;
  std::function<void()> leave;
  std::function<bool(const FakeStderr& errors)> forgotten;
};

// Each row has to plant something other than the fresh value, or its check would pass without any
// reset.
const LeftOver kLeftOvers[] = {
    {"held notes", [] { HoldNote("kept from the last run"); },
     [](const FakeStderr& errors) {
       // Held notes show only when they are written out, so the check writes the end notes with an
       // empty reason and expects no output.
       WriteEndNotes("", false);
       return errors.output.empty();
     }},
    {"pending break", RaiseBreakForTest, [](auto&) { return !BreakPending() && !BreakNoted(); }},
    {"job settings",
     [] {
       Settings.Command = 'B';
       Settings.FileName = "old.bin";
       Settings.Length = 5;
       Settings.StreamedImage = std::vector<uint8_t>{1};
     },
     [](auto&) {
       return Settings.Command == 0 && Settings.FileName.empty() && Settings.Length == 0 &&
              !Settings.StreamedImage;
     }},
    {"job file", [] { FindJobFile(KELVARO_SOURCE_DIR "/README.md"); },
     [](auto&) { return !JobFileFound().exists; }},
    {"tally",
     [] {
       Tally.started = true;
       Tally.cellsRead = 3;
       Tally.firstDiffering.push_back({1, 2, 3});
     },
     [](auto&) { return !Tally.started && Tally.cellsRead == 0 && Tally.firstDiffering.empty(); }},
    {"card", [] { Card = CardState{0x40, 9, 0x12}; },
     [](auto&) { return Card.CardBase == 0 && Card.BurnTime == 0 && Card.VerifyRead == 0; }},
    {"interface",
     [] {
       // The fresh value is FFh, not 0, so the planted 80h differs from it.
       Interface.SavedMaskBit = 0x80;
       Interface.ExitLinked = true;
     },
     [](auto&) { return Interface.SavedMaskBit == 0xFF && !Interface.ExitLinked; }},
    {"interrupt controller",
     [] {
       // Plants both a mask and a vector, since the reset has to restore the two of them.
       ControllerWrite(kControllerMaskPort, 0x00);
       SetVector(kFirstLineVector + kBoxInterruptLine, LeftOverExit);
     },
     [](auto&) {
       return ControllerRead(kControllerMaskPort) == kInitialInterruptMask &&
              GetVector(kFirstLineVector + kBoxInterruptLine) == DefaultInterruptHandler();
     }},
    {"exit chain", [] { SetExitChainHead(LeftOverExit); }, [](auto&) { return ExitChainHead() == nullptr; }},
};

TEST(ResetRuntimeTest, ForgetsEveryPieceTheRunBeforeLeft) {
  for (const LeftOver& c : kLeftOvers) {
    SCOPED_TRACE(c.piece);
    FakeScreen screen;
    FakeStderr errors;
    // The first reset gives every row the same start, whatever the rows or tests before it left;
    // the second, after leave, is the one under test.
    ResetRuntimeFor({.screen = screen, .errors = &errors});
    c.leave();
    ResetRuntimeFor({.screen = screen, .errors = &errors});
    EXPECT_TRUE(c.forgotten(errors));
  }
}

// A plain note is written at once, while a held one waits for the end notes and follows the
// reason, though it was held before the reason was known.
TEST(ResetRuntimeTest, TheNotesGoToTheMachinesStderr) {
  FakeScreen screen;
  FakeStderr errors;
  ResetRuntimeFor({.screen = screen, .errors = &errors});
  WriteNote("a note");
  HoldNote("a held one");
  WriteEndNotes("the reason", false);
  EXPECT_EQ(errors.output, "kelvaro: a note\nkelvaro: the reason\nkelvaro: a held one\n");
}

// kelvaro-sim's set-up comes before the run; a Ctrl-C meanwhile must still
// end the run, though the run's start forgets the breaks noted before it.
TEST(ResetRuntimeTest, ABreakHeldBackBeforeTheRunComesToTheRun) {
  FakeScreen screen;
  ResetRuntimeFor({screen});
  // Must come after the reset above and before the signal: a reset is what hands a held break to
  // the run, and until then the SIGINT is not pending.
  DeferBreaks();
  ASSERT_EQ(raise(SIGINT), 0);
  EXPECT_FALSE(BreakPending());
  ResetRuntimeFor({screen});
  EXPECT_TRUE(BreakPending());
  // The break is state of the process and would otherwise still be pending when this test ends.
  ClearBreak();
}

}  // namespace
