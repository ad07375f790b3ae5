/*
 * Drives whole runs through RunProgram on fake devices and judges them by exit code, screen, files
 * and port log. Two tests go through the fixture's Run and demand that the ports stay untouched;
 * the third builds its own Machine around a port that notes when it is opened. Screen output is
 * replayed into a ScreenModel, so that most checks compare rows and columns instead of raw bytes.
 */
#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

class MainFlowTest : public FrontTest {
 protected:
  // The usage screen is longer than 25 rows: all of it, unscrolled.
  ScreenModel Tall() const {
    ScreenModel model(80, 40);
    model.Feed(screen.output);
    return model;
  }
};

TEST_F(MainFlowTest, FewerThanFourArgumentsShowTheUsageScreen) {
  const std::vector<std::string> expected = {
      "",
      "KELVARO",
      "Schreibt und liest Binärdateien und Hex Dateien",
      "",
      "Binärfiles brennen:",
      "KELVARO Port Slot B Dateiname [Start] [Zeit]",
      "",
      "Hex-Files brennen:",
      "KELVARO Port Slot B Dateiname [Zeit]",
      "",
      "Eprom lesen:",
      "KELVARO Port Slot L Dateiname Start Laenge [Format]",
      "",
      "Eprom mit Datei vergleichen:",
      "KELVARO Port Slot V Dateiname [Start]",
      "",
      "Eprom auf leer prüfen:",
      "KELVARO Port Slot P Start Laenge",
      "",
      "Port       ist der Druckerport 1, 2 oder 3",
      "Slot       ist der Steckplatz des Benners im Interface 0-15",
      "Start      ist die Startposition im Eprom (dezimal)",
      "Länge      ist die Länge der zu lesenden Daten (dezimal)",
      "Zeit       ist Brennzeit des Eproms, wenn nicht angegeben 50ms",
      "Format     ist das gewünschte Zielformat, Standart ist Binär",
      "           bzw Intel, wenn der Dateiname mit \".HEX\" endet.",
      "",
      "Formate:     0 Binär       3 Motorola",
      "             1 Intel       4 Mos Technology",
      "             2 Elektor     5 Tektronix",
  };
  for (size_t count = 0; count < 4; ++count) {
    SCOPED_TRACE(count);
    // Output of the run before would otherwise stand in front, and the check for the clearing
    // sequence looks at position 0 only.
    screen.output.clear();
    EXPECT_EQ(Run(std::vector<std::string>(count, "1")), 0);
    EXPECT_EQ(screen.output.rfind("\x1b[2J\x1b[H", 0), 0u);  // cleared first
    EXPECT_EQ(Tall().Rows(), expected);
  }
  // Rows and columns count from 1, so row 28 is expected[27]. "Formate:" and five blanks fill 13
  // columns, which puts "0 Binär" at 14; the "ä" counts as one column.
  ScreenModel model = Tall();
  EXPECT_EQ(model.ColumnOf(28, "0 Binär"), 14);
  EXPECT_EQ(model.ColumnOf(28, "3 Motorola"), 28);
  EXPECT_EQ(model.ColumnOf(29, "1 Intel"), 14);
  EXPECT_EQ(model.ColumnOf(29, "4 Mos"), 28);
  EXPECT_TRUE(ports.log.empty());
}

TEST_F(MainFlowTest, ADeclinedOverwriteEndsWithoutAWordOrATouch) {
  WriteWholeFile(dir.File("old.bin"), "abc");
  EXPECT_EQ(Run({"1", "0", "L", "@old.bin", "0", "1"}, "n\n"), 0);
  // The whole screen is compared, so any word after the question would fail the test.
  EXPECT_EQ(Screen().Rows(),
            (std::vector<std::string>{"", "Datei existiert schon. Überschreiben? (j/n)"}));
  EXPECT_TRUE(ports.log.empty());
  EXPECT_EQ(ReadWholeFile(dir.File("old.bin")), "abc");
}

// The preparation has the job's port opened, once, before it touches it.
TEST_F(MainFlowTest, TheJobsPortIsOpenedBeforeItsFirstAccess) {
  struct OpeningPort : RecordingPort {
    using RecordingPort::RecordingPort;
    // Notes how many accesses the log holds at this moment; 0 means that none came before the
    // opening.
    void Open(int index) override { opened.push_back({index, log.size()}); }
    std::vector<std::pair<int, size_t>> opened;  // the port, and the accesses before
  } opening{PortBaseTable{0x378, 0x278, 0}};
  FakeKeyboard keyboard("\n");
  FakeStderr errors;
  Machine machine{screen, keyboard, clock, opening, errors};
  EXPECT_EQ(RunProgram(machine, dir.Named({"2", "0", "L", "@new.bin", "0", "1"})), 0);
  // Argument "2" is index 1, and the single entry shows that the port was opened just once.
  EXPECT_EQ(opening.opened, (std::vector<std::pair<int, size_t>>{{1, 0}}));
  // Without any access, the 0 noted at the opening would prove nothing.
  EXPECT_FALSE(opening.log.empty());
}

}  // namespace
