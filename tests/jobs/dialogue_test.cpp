// The operator dialogue the jobs share, on a terminal: the progress step, the
// Esc test and the burn error prompt.
#include "jobs/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "operator_at_terminal.h"
#include "platform/terminal/console.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "support/seen.h"

namespace {

// Drives the prompts and progress output directly, with a fake screen and keyboard in place of a
// terminal. Each test resets the runtime onto its devices, writes a job's opening text, steps the
// progress number and then calls the function under test. Results are read from the screen as it
// would look, from the return value, and from EndOf, which tells a call that returned from one
// that ended the job. This opening is 21 characters long, so the burn's number begins in column
// 22.
const std::string kBurnOpening = "Brenne Speicherzelle ";

class DialogueTest : public ::testing::Test {
 protected:
  // The reset comes first so that the opening lands on this test's screen. The runtime is handed a
  // pointer to the keyboard, so the caller's keyboard must outlive the calls that read it.
  void Start(KeyboardBackend& keyboard, const std::string& opening) {
    ResetRuntimeFor({.screen = screen, .keyboard = &keyboard});
    WriteText(opening);
  }
  FakeScreen screen;
};

TEST_F(DialogueTest, AProgressStepWritesOverTheNumberBeforeWithoutClearingIt) {
  FakeKeyboard keyboard;
  Start(keyboard, kBurnOpening);
  // 65535 fills columns 22 to 26. The 9 then replaces only the first digit, which leaves 95535 and
  // the cursor in column 23.
  ProgressStep(kBurnProgress, 65535);
  ProgressStep(kBurnProgress, 9);
  ScreenModel shown = Shown(screen);
  EXPECT_EQ(shown.Row(1), "Brenne Speicherzelle 95535");
  EXPECT_EQ(shown.CursorColumn(), 23);
}

// Each chunk is what one look at the keyboard finds; "" is nothing waiting.
TEST_F(DialogueTest, TheEscTestReadsOneWaitingKeyAndOnlyEscEndsTheJob) {
  FakeKeyboard keyboard({"", "x", "\x1b"}, KeySource::Terminal);
  Start(keyboard, "Lese Speicherzelle ");
  ProgressStep(kReadProgress, 7);
  EXPECT_EQ(EndOf(EscTest).code, kNoEnd) << "no key waiting";
  EXPECT_EQ(EndOf(EscTest).code, kNoEnd) << "x";
  // The x was consumed without an echo, and the row is as the progress step left it.
  EXPECT_EQ(Shown(screen).Row(1), "Lese Speicherzelle 7");
  EXPECT_EQ(EndOf(EscTest).code, 0);
  ScreenModel shown = Shown(screen);
  EXPECT_EQ(shown.Row(1), "Lese Speicherzelle 7, abgebrochen");
  EXPECT_EQ(shown.CursorRow(), 2);
}

struct Answer {
  const char* name;
  std::string key;
  // What BurnErrorPrompt should return for the key.
  bool retry;
};

class BurnErrorAnswerTest : public DialogueTest, public ::testing::WithParamInterface<Answer> {};

// Every answer but "a" wipes the number and the prompt, columns 22 to 78, for
// the next progress step.
TEST_P(BurnErrorAnswerTest, RetriesOnWAndGoesOnOnAnyOtherKey) {
  OperatorAtTerminal at(screen, GetParam().key);
  Start(at.keyboard, kBurnOpening);
  ProgressStep(kBurnProgress, 4660);
  // Starts as the opposite of the expected answer, so the test fails if the prompt never gives a
  // value.
  bool retry = !GetParam().retry;
  EXPECT_EQ(EndOf([&] { retry = BurnErrorPrompt(); }).code, kNoEnd);
  EXPECT_EQ(retry, GetParam().retry);
  ScreenModel shown = Shown(screen);
  EXPECT_EQ(shown.Rows(), (std::vector<std::string>{"Brenne Speicherzelle"}));
  EXPECT_EQ(shown.CursorColumn(), 79);
}

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

// Enter and Esc stand for the other keys: at this prompt Esc goes on with the burn, unlike in
// EscTest, where it ends the job.
INSTANTIATE_TEST_SUITE_P(Keys, BurnErrorAnswerTest,
                         ::testing::Values(Answer{"w", "w", true}, Answer{"W", "W", true},
                                           Answer{"f", "f", false}, Answer{"F", "F", false},
                                           Answer{"Enter", "\r", false}, Answer{"Esc", "\x1b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogueTest, AOrCapitalAHaltsAtThePromptWithNothingMoreWritten) {
  for (std::string key : {"a", "A"}) {
    SCOPED_TRACE(key);
    // A new screen for each key, so the second round is not judged by the output of the first.
    screen = FakeScreen{};
    OperatorAtTerminal at(screen, key);
    Start(at.keyboard, kBurnOpening);
    ProgressStep(kBurnProgress, 12);
    EXPECT_EQ(EndOf([] { BurnErrorPrompt(); }).code, 0);
    // Checked on the raw output, because wiping the prompt would also count as something written
    // after it.
    EXPECT_TRUE(screen.output.ends_with("12" + std::string(kBurnErrorPrompt))) << screen.output;
  }
}

TEST_F(DialogueTest, KeysTypedBeforeThePromptDoNotAnswerIt) {
  // "w" is typed ahead and "f" once the prompt stands. Had the early key been taken, the prompt
  // would return true.
  OperatorAtTerminal at(screen, "f", "w");
  Start(at.keyboard, kBurnOpening);
  ProgressStep(kBurnProgress, 3);
  EXPECT_FALSE(BurnErrorPrompt());
}

}  // namespace
