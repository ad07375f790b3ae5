/*
 * Checks what ParseCommandLine makes of a run's arguments: what it refuses and with which message,
 * and what it leaves in Settings. The refusal table goes through Run and looks at the exit code,
 * the screen, the port log and the files. The other tests call the parser directly through
 * ParseTest::Parse, which resets the runtime first, and then read Settings or the screen. The
 * files a case needs are written into the fixture's directory before the parse.
 */
#include <gtest/gtest.h>

#include "front/command_line.h"
#include "front_fixture.h"
#include "jobs/job_settings.h"
#include "platform/run/arguments.h"
#include "support/end_of.h"
#include "support/fresh_runtime.h"

namespace {

// "@name" stands for a file in the test's directory; "@old.bin" exists (3
// bytes), "@old.hex" exists (10 bytes), "@big.bin" has 65536 bytes.
struct Refusal {
  std::vector<std::string> arguments;
  // Expected end of the last screen row, not the whole row.
  std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a case.
// Words are cut to 20 bytes so that a long one does not fill the output.
void PrintTo(const Refusal& refusal, std::ostream* out) {
  for (const auto& word : refusal.arguments) *out << word.substr(0, 20) << ' ';
}

class RefusalTest : public FrontTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, WritesOneLineAndTouchesNothing) {
  WriteWholeFile(dir.File("old.bin"), "abc");
  WriteWholeFile(dir.File("old.hex"), std::string(10, 'x'));
  // Exactly 64 KB: it fits at start 0, while start 1 needs 1 + 65536 = 65537 cells and is refused.
  WriteWholeFile(dir.File("big.bin"), std::string(65536, 'x'));
  // The j accepts an overwrite question if one comes up, so that the case goes on to its refusal.
  int code = Run(GetParam().arguments, "j\n");
  ScreenModel model = Screen();
  EXPECT_EQ(code, 1);
  // Rows count from 1. The first stays blank, so with at most two rows the message has to stand on
  // the second.
  EXPECT_EQ(model.Row(1), "");
  // The message ends the last row; with piped input the answer to an
  // overwrite question is not echoed, so it may share that row.
  std::vector<std::string> rows = model.Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(rows.back().ends_with(GetParam().message)) << rows.back();
  EXPECT_LE(rows.size(), 2u);
  EXPECT_TRUE(ports.log.empty());
  // Even after an accepted overwrite the old contents have to survive, since a refused run must
  // not empty its target.
  EXPECT_EQ(ReadWholeFile(dir.File("old.bin")), "abc");
  EXPECT_EQ(ReadWholeFile(dir.File("old.hex")), std::string(10, 'x'));
}

// The table pins the order of the checks as well as their messages: port, slot, command, file,
// start, length, format and last the 64 KB limit. Start 65535 with 9 cells and format 9 is
// therefore refused for its format, not for its size. A range may end at 65536 but not beyond, so
// 65535 + 2 = 65537 is refused. Port 3 is a valid number without a port behind it here, which has
// a message of its own. Moving a check changes which message the cases with several bad arguments
// get.
INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, RefusalTest,
    ::testing::Values(
        Refusal{{"0", "0", "L", "@a.bin", "0", "1"}, "Ungültiger Druckerport."},
        Refusal{{"4", "0", "L", "@a.bin", "0", "1"}, "Ungültiger Druckerport."},
        Refusal{{"-1", "0", "L", "@a.bin", "0", "1"}, "Ungültiger Druckerport."},
        Refusal{{"x", "0", "L", "@a.bin", "0", "1"}, "Ungültiger Druckerport."},
        Refusal{{"", "0", "L", "@a.bin", "0", "1"}, "Ungültiger Druckerport."},
        Refusal{{"3", "0", "L", "@a.bin", "0", "1"}, "Druckerport nicht vorhanden."},
        Refusal{{"1", "16", "L", "@a.bin", "0", "1"}, "Ungültiger Slot."},
        Refusal{{"1", "-1", "L", "@a.bin", "0", "1"}, "Ungültiger Slot."},
        Refusal{{"1", "1x", "L", "@a.bin", "0", "1"}, "Ungültiger Slot."},
        Refusal{{"1", "0", "X", "@a.bin", "0", "1"}, "Ungültiger Befehl."},
        Refusal{{"1", "0", "", "@a.bin", "0", "1"}, "Ungültiger Befehl."},
        Refusal{{"1", "0", "B", "@missing.bin"}, "Datei existiert nicht."},
        Refusal{{"1", "0", "B", "@old.bin", "z"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "B", "@old.bin", "0", "z"}, "Ungültige Brennzeit."},
        Refusal{{"1", "0", "B", "@old.hex", "z"}, "Ungültige Brennzeit."},
        Refusal{{"1", "0", "L", "@a.bin"}, "Zu wenig Parameter."},
        Refusal{{"1", "0", "L", "@a.bin", "0"}, "Zu wenig Parameter."},
        Refusal{{"1", "0", "L", "@old.bin", "0"}, "Zu wenig Parameter."},
        Refusal{{"1", "0", "L", "@a.bin", "$", "1"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "L", "@a.bin", "0", "1.5"}, "Ungültige Laenge."},
        Refusal{{"1", "0", "L", "@a.bin", "0", "1", "6"}, "Ungültiges Zielformat"},
        Refusal{{"1", "0", "L", "@a.bin", "0", "1", "q"}, "Ungültiges Zielformat"},
        Refusal{{"1", "0", "L", "@a.bin", "65535", "2"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
        Refusal{{"1", "0", "L", "@a.bin", "0", "65537"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
        Refusal{{"1", "0", "B", "@big.bin", "1"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
        // A verify takes its file as a burn does, and no time.
        Refusal{{"1", "0", "V", "@missing.bin"}, "Datei existiert nicht."},
        Refusal{{"1", "0", "V", "@missing.hex", "z"}, "Datei existiert nicht."},
        Refusal{{"1", "0", "V", "@old.bin", "z"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "V", "@big.bin", "1"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
        // A blank check names no file: its range comes fourth and fifth.
        Refusal{{"1", "0", "P", "0"}, "Zu wenig Parameter."},
        Refusal{{"1", "0", "P", "@old.bin", "1"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "p", "0", "x"}, "Ungültige Laenge."},
        Refusal{{"1", "0", "P", "$FFFF", "2"}, "Das paßt nicht einmal in ein 64KB Eprom!"},
        Refusal{{"2", "3", "pruefen", "0", "0", "x"}, "Ungültige Laenge."},
        Refusal{{"1", "16", "P", "0", "1"}, "Ungültiger Slot."},
        // The first refusal wins; later arguments are not looked at.
        Refusal{{"9", "99", "X", "@missing.bin", "z", "z", "z"}, "Ungültiger Druckerport."},
        Refusal{{"1", "99", "X", "@missing.bin", "z", "z", "z"}, "Ungültiger Slot."},
        Refusal{{"1", "0", "X", "@missing.bin", "z", "z", "z"}, "Ungültiger Befehl."},
        Refusal{{"1", "0", "B", "@missing.bin", "z", "z", "z"}, "Datei existiert nicht."},
        Refusal{{"1", "0", "B", "@old.bin", "z", "z"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "L", "@a.bin", "z", "z", "z"}, "Ungültige Startadresse."},
        Refusal{{"1", "0", "L", "@a.bin", "0", "z", "z"}, "Ungültige Laenge."},
        Refusal{{"1", "0", "L", "@a.bin", "65535", "9", "9"}, "Ungültiges Zielformat"}));

// Parses in this process and gives how the parse ended (-1: it returned).
class ParseTest : public FrontTest {
 protected:
  int Parse(const std::vector<std::string>& arguments, std::string input = "") {
    // A new keyboard drops input that an earlier case left unread, which could otherwise answer
    // this case's question.
    keyboard = FakeKeyboard(std::move(input));
    ResetRuntimeFor({screen, &keyboard, &clock, &ports}, dir.Named(arguments));
    return EndOf(ParseCommandLine).code;
  }
  FakeKeyboard keyboard;
};

// An argument list that is accepted, with the Settings it has to leave behind. The numbers are
// those after wrapping to the field's width, so a burn time given as 300 is listed as 44.
struct Accepted {
  std::vector<std::string> arguments;
  uint16_t portBase;
  uint8_t slot;
  char command;
  RecordFormat format;
  uint16_t start;
  int32_t length;
  uint8_t burnTime;
};

// The settings a parse filled against those the case expects; a blank
// check's file name stays empty, and its format and time are not its own.
void ExpectSettings(const Accepted& c, const std::string& fileName) {
  EXPECT_EQ(Settings.PortBase, c.portBase);
  EXPECT_EQ(Settings.Slot, c.slot);
  EXPECT_EQ(Settings.Command, c.command);
  if (c.command != 'P') {
    EXPECT_EQ(Settings.Format, c.format);
    EXPECT_EQ(Settings.BurnTime, c.burnTime);
  }
  EXPECT_EQ(Settings.StartAddress, c.start);
  EXPECT_EQ(Settings.Length, c.length);
  EXPECT_EQ(Settings.FileName, fileName);
}

TEST_F(ParseTest, FillsTheJobSettings) {
  WriteWholeFile(dir.File("five.bin"), "12345");
  // Colons alone form no valid hex record, yet the parse has to accept the file: it does not judge
  // the records.
  WriteWholeFile(dir.File("A.HEX"), std::string(70000, ':'));
  WriteWholeFile(dir.File("empty.bin"), "");
  WriteWholeFile(dir.File("full.bin"), std::string(65536, 'x'));
  // Numbers too large for their field wrap and are not refused: port 65537 is 1, slot 256 is 0,
  // start -1 is 65535 and burn time 300 is 300 - 256 = 44. A length is kept as given, even -5.
  // Without a format, n.hex gives Intel while n.he and n.hexe give Binary; a format given outranks
  // the ending. Burns and verifies take their length from the file's size, and start $FFFB with 5
  // cells ends at 65536, the last range that fits.
  const Accepted cases[] = {
      {{"1", "0", "L", "@n.bin", "0", "16"}, 0x378, 0, 'L', Binary, 0, 16, 50},
      {{"65537", "$F", "lesen", "@n.bin", "-1", "1"}, 0x378, 15, 'L', Binary, 65535, 1, 50},
      {{"$2", "256", "l", "@n.hex", "0", "65536"}, 0x278, 0, 'L', Intel, 0, 65536, 50},
      {{"+2", "0", "L", "@n.HEX", "0", "0", "0"}, 0x278, 0, 'L', Binary, 0, 0, 50},
      {{"1", "0", "L", "@n.s", "65536", "-5", "3"}, 0x378, 0, 'L', Motorola, 0, -5, 50},
      {{"1", "0", "L", "@n.bin", "0", "1", "256"}, 0x378, 0, 'L', Binary, 0, 1, 50},
      {{"1", "0", "L", "@n.hexe", "0", "1"}, 0x378, 0, 'L', Binary, 0, 1, 50},
      {{"1", "0", "L", "@n.he", "0", "1"}, 0x378, 0, 'L', Binary, 0, 1, 50},
      {{"1", "0", "B", "@five.bin"}, 0x378, 0, 'B', Binary, 0, 5, 50},
      {{"1", "0", "brennen", "@five.bin", "$10", "300"}, 0x378, 0, 'B', Binary, 16, 5, 44},
      {{"1", "0", "B", "@five.bin", "0", "-1"}, 0x378, 0, 'B', Binary, 0, 5, 255},
      {{"1", "0", "B", "@five.bin", "0", "0"}, 0x378, 0, 'B', Binary, 0, 5, 0},
      {{"1", "0", "B", "@empty.bin", "65535"}, 0x378, 0, 'B', Binary, 65535, 0, 50},
      {{"1", "0", "B", "@full.bin", "0"}, 0x378, 0, 'B', Binary, 0, 65536, 50},
      // A hex file longer than 64 KB burns: its records name the cells.
      {{"1", "0", "B", "@A.HEX", "20", "999"}, 0x378, 0, 'B', Intel, 0, 70000, 20},
      {{"1", "0", "V", "@five.bin"}, 0x378, 0, 'V', Binary, 0, 5, 50},
      {{"1", "0", "vergleichen", "@five.bin", "$FFFB", "7"}, 0x378, 0, 'V', Binary, 0xFFFB, 5, 50},
      {{"1", "0", "V", "@full.bin", "0"}, 0x378, 0, 'V', Binary, 0, 65536, 50},
      {{"1", "0", "v", "@A.HEX", "7", "999"}, 0x378, 0, 'V', Intel, 0, 70000, 50},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.arguments[2] + " " + c.arguments[3]);
    // An assertion that ends the test, because after a refused parse Settings need not hold this
    // case's values.
    ASSERT_EQ(Parse(c.arguments), -1) << screen.output;
    // Argument(4) is the name with the test's directory already put in for the @, and the parser
    // has to keep it unchanged.
    ExpectSettings(c, Argument(4));
  }
}

TEST_F(ParseTest, ABlankCheckTakesItsRangeAndNoFile) {
  WriteWholeFile(dir.File("five.bin"), "12345");
  // $8000 + 32768 and 65535 + 1 both end at exactly 65536, the last range that fits. The surplus x
  // is ignored, not refused as a bad format or time.
  const Accepted cases[] = {
      {{"1", "0", "P", "$8000", "32768"}, 0x378, 0, 'P', Binary, 0x8000, 32768, 50},
      {{"2", "3", "pruefen", "0", "1", "x"}, 0x278, 3, 'P', Binary, 0, 1, 50},
      {{"1", "0", "P", "65535", "1"}, 0x378, 0, 'P', Binary, 65535, 1, 50},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.arguments[3] + " " + c.arguments[4]);
    ASSERT_EQ(Parse(c.arguments), -1) << screen.output;
    ExpectSettings(c, "");
  }
}

TEST_F(ParseTest, OnlyJOrJAloneOverwrites) {
  WriteWholeFile(dir.File("old.bin"), "abc");
  // A line end is not part of the answer, but blanks are: j counts with CR LF or with no line end
  // at all, while a blank before or after it, a longer word or empty input declines.
  const struct {
    std::string answer;
    bool goesOn;
  } answers[] = {{"j\n", true}, {"J\n", true}, {"j\r\n", true}, {"j", true},
                 {"\n", false}, {" j\n", false}, {"j \n", false}, {"ja\n", false},
                 {"n\n", false}, {"", false}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    screen.output.clear();
    int end = Parse({"1", "0", "L", "@old.bin", "0", "16"}, a.answer);
    // Declining is an ordinary end with code 0, unlike a refusal's 1.
    EXPECT_EQ(end, a.goesOn ? -1 : 0);
    if (a.goesOn) {
      EXPECT_EQ(Settings.Length, 16);
    }
    ScreenModel model = Seen(screen.output);
    EXPECT_EQ(model.Row(1), "Datei existiert schon. Überschreiben? (j/n)");
    // The question fills 43 columns and the blank column 44, so the cursor waits in column 45.
    EXPECT_EQ(model.CursorColumn(), 45);  // behind the one trailing blank
    EXPECT_EQ(model.Rows().size(), 1u);   // declining says nothing more
    // A yes only lets the parse go on; the file is not emptied at this point.
    EXPECT_EQ(ReadWholeFile(dir.File("old.bin")), "abc");
  }
}

TEST_F(ParseTest, AFileThatCannotBeReadStillExists) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteWholeFile(dir.File("locked.bin"), "abc");
  // With no permissions left the file cannot be opened, but its existence and its size of 3 bytes
  // can still be looked up.
  chmod(dir.File("locked.bin").c_str(), 0);
  EXPECT_EQ(Parse({"1", "0", "B", "@locked.bin"}), -1);
  EXPECT_EQ(Settings.Length, 3);
  // A check that tried to open the file would take it for missing and skip the question; here the
  // n has to end the parse with 0.
  EXPECT_EQ(Parse({"1", "0", "L", "@locked.bin", "0", "1"}, "n\n"), 0);
  EXPECT_NE(screen.output.find("Überschreiben?"), std::string::npos);
}

}  // namespace
