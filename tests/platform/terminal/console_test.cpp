/*
 * Checks that the console's own idea of the cursor agrees with what a terminal would show, and
 * when buffered text is sent. The tests write through the console into a FakeScreen, and Seen()
 * turns the collected output into a ScreenModel whose rows and cursor are compared with CurrentRow
 * and CurrentColumn. The live test adds a fake clock, so that the time between two sends is exact.
 */
#include <gtest/gtest.h>

#include "end_of.h"
#include "fake_devices.h"
#include "fresh_runtime.h"
#include "platform/terminal/console.h"
#include "screen_model.h"
#include "seen.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRuntimeFor({screen}); }
  ScreenModel Seen() { return Shown(screen); }
  FakeScreen screen;
};

TEST_F(ConsoleTest, TracksTheCursorAsTheScreenShowsIt) {
  ClearScreen();
  WriteLineEnd();
  WriteText("Datei existiert schon. Überschreiben? (j/n) ");
  EXPECT_EQ(CurrentRow(), 2);
  // The text has 44 characters, so the cursor stands in 45; counting the two bytes of Ü would give
  // 46.
  EXPECT_EQ(CurrentColumn(), 45);  // umlauts take one column
  ScreenModel model = Seen();
  EXPECT_EQ(model.CursorRow(), 2);
  EXPECT_EQ(model.CursorColumn(), 45);
}

TEST_F(ConsoleTest, ProgressWritesInPlaceWithoutClearing) {
  WriteText("Lese Speicherzelle ");
  // The label fills columns 1 to 19, so both numbers start in 20. The 7 covers just the first
  // digit of 65535, and 75535 remains.
  for (int cell : {65535, 7}) {
    GotoXY(20, CurrentRow());
    WriteNumber(cell);
  }
  EXPECT_EQ(Seen().Row(1), "Lese Speicherzelle 75535");
}

TEST_F(ConsoleTest, PaddedBlanksFromColumn22LeaveTheCursorIn79AndWrapAfter80) {
  WriteText("Brenne Speicherzelle 65535 Fehler.");
  GotoXY(22, CurrentRow());
  // Blanks fill columns 22 to 78. The comma then lands in 79 and the blank after it in 80, so
  // "fertig." starts the second row.
  WritePadded(' ', 57);
  EXPECT_EQ(CurrentColumn(), 79);
  WriteText(", fertig.");
  EXPECT_EQ(CurrentRow(), 2);
  ScreenModel model = Seen();
  EXPECT_EQ(model.Row(1), std::string("Brenne Speicherzelle") + std::string(58, ' ') + ",");
  EXPECT_EQ(model.Row(2), "fertig.");
  EXPECT_EQ(model.CursorRow(), CurrentRow());
  EXPECT_EQ(model.CursorColumn(), CurrentColumn());
}

TEST_F(ConsoleTest, APositionOutsideTheScreenLeavesTheCursor) {
  WriteText("abc");
  for (auto [x, y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) GotoXY(x, y);
  EXPECT_EQ(CurrentColumn(), 4);
  EXPECT_EQ(Seen().CursorColumn(), 4);
}

TEST_F(ConsoleTest, TheLastRowScrolls) {
  // After 24 lines the cursor is in row 25. The other six lines scroll once each, which moves 7 to
  // the top and leaves the last row empty.
  for (int i = 1; i <= 30; ++i) WriteLine(std::to_string(i));
  EXPECT_EQ(CurrentRow(), 25);
  ScreenModel model = Seen();
  EXPECT_EQ(model.Row(1), "7");
  EXPECT_EQ(model.Row(24), "30");
}

TEST_F(ConsoleTest, NumbersAreDecimalWithoutPadding) {
  for (int32_t n : {0, -1, 65535, INT32_MIN}) {
    WriteNumber(n);
    WriteLineEnd();
  }
  EXPECT_EQ(Seen().Rows(),
            (std::vector<std::string>{"0", "-1", "65535", "-2147483648"}));
}

// The progress is sent at its first step, then once a few milliseconds of
// the machine's time have passed; a flush before a key wait sends at once.
TEST(ConsoleLiveTest, FastOutputIsSentWhenDue) {
  FakeScreen screen;
  FakeClock clock;
  ResetRuntimeFor({screen, nullptr, &clock});
  WriteText("1");
  FlushConsoleWhenDue();
  EXPECT_EQ(screen.output, "1");
  for (const char* text : {"2", "3"}) {
    WriteText(text);
    // The clock stands at 2 and then 4 after the first send, which is too early; the further step
    // to 5 makes the text due.
    clock.Delay(2);
    FlushConsoleWhenDue();
  }
  EXPECT_EQ(screen.output, "1");
  clock.Delay(1);
  WriteText("4");
  FlushConsoleWhenDue();
  EXPECT_EQ(screen.output, "1234");
  WriteText("5");
  FlushConsoleWhenDue();
  EXPECT_EQ(screen.output, "1234");
  FlushConsole();
  EXPECT_EQ(screen.output, "12345");
}

TEST_F(ConsoleTest, AFailedWriteIsARuntimeErrorWithTheOsNumber) {
  screen.failWith = EIO;
  // WriteText stands outside EndOf because it merely buffers; the error comes up at the flush.
  WriteText("x");
  EXPECT_EQ(EndOf(FlushConsole).code, EIO);
}

}  // namespace
