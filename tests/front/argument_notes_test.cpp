// The notes on stderr before the job about what the command line made of
// its arguments; the run goes on as it was given.
#include <gtest/gtest.h>

#include <cerrno>

#include "front/command_line.h"
#include "front_fixture.h"
#include "support/end_of.h"
#include "support/fresh_runtime.h"
#include "text_lines.h"
#include "texts/exit_codes.h"

namespace {

class ArgumentNotesTest : public FrontTest {
 protected:
  // The notes the command line's parse wrote; it must go on to the job.
  std::vector<std::string> NotesOf(const std::vector<std::string>& arguments) {
    ResetRuntimeFor({screen, &keyboard, &clock, &ports}, dir.Named(arguments));
    EndOfRun end = EndOf(ParseCommandLine);
    EXPECT_EQ(end.code, kNoEnd) << end.errors;
    return Lines(end.errors);
  }
  FakeKeyboard keyboard;
};

TEST_F(ArgumentNotesTest, AReadIntoARecordNameWithoutAFormatSaysWhichFormatWritesIt) {
  const struct {
    std::vector<std::string> arguments;
    std::string note;  // after "kelvaro: NAME is written as a binary image, ..."; empty: none
  } cases[] = {
      {{"1", "0", "L", "@fw.s19", "0", "16"}, "format 3 writes Motorola records"},
      {{"1", "0", "L", "@fw.IHX", "0", "16"}, "format 1 writes Intel records"},
      {{"1", "0", "L", "@fw.tek", "0", "16"}, "format 5 writes Tektronix records"},
      // A format given, a name of an image, kelvaro's own ending.
      {{"1", "0", "L", "@fw.s19", "0", "16", "0"}, ""},
      {{"1", "0", "L", "@fw.s19", "0", "16", "3"}, ""},
      {{"1", "0", "L", "@fw.bin", "0", "16"}, ""},
      {{"1", "0", "L", "@fw.hex", "0", "16"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[3]);
    std::vector<std::string> notes = NotesOf(c.arguments);
    std::string name = dir.Named({c.arguments[3]})[0];
    if (c.note.empty()) {
      EXPECT_TRUE(notes.empty()) << errors.output;
      continue;
    }
    std::vector<std::string> expected = {"kelvaro: " + name +
                                         " is written as a binary image, for no format was given and its name "
                                         "does not end in .HEX; " + c.note + ", as such a name commonly holds"};
    EXPECT_EQ(notes, expected);
  }
}

// Each argument after the last the job reads is named once, with what the
// job took.
TEST_F(ArgumentNotesTest, ArgumentsAJobDoesNotReadAreNamedWithWhatWasTaken) {
  WriteWholeFile(dir.File("fw.HEX"), ":0100000055AA\r\n:00000001FF\r\n");
  WriteWholeFile(dir.File("fw.bin"), "U");
  const struct {
    std::vector<std::string> arguments;
    std::string note;  // after "kelvaro: "; empty: none
  } cases[] = {
      {{"1", "0", "B", "@fw.HEX", "0", "20"},
       "argument 6 (\"20\") is not read: a burn of a hex file takes a time alone, here 0 ms"},
      {{"1", "0", "B", "@fw.HEX", "1"}, ""},
      {{"1", "0", "B", "@fw.bin", "$10", "3", "x", "y"},
       "arguments 7 and 8 (\"x\", \"y\") are not read: a burn of an image takes a start and a time, here "
       "cell 16 and 3 ms"},
      {{"1", "0", "B", "@fw.bin", "0", "1"}, ""},
      {{"1", "0", "V", "@fw.HEX", "0", "20", ""},
       "arguments 5 to 7 (\"0\", \"20\", \"\") are not read: a verify of a hex file takes nothing after the "
       "file: its records name the cells"},
      {{"1", "0", "V", "@fw.HEX"}, ""},
      {{"1", "0", "V", "@fw.bin", "0", "50"},
       "argument 6 (\"50\") is not read: a verify of an image takes a start alone, here cell 0"},
      {{"1", "0", "V", "@fw.bin", "0"}, ""},
      {{"1", "0", "L", "@new.s", "2", "16", "3", "9"},
       "argument 8 (\"9\") is not read: a read takes a start, a length and a format, here cell 2, 16 cells, "
       "format 3 (Motorola records)"},
      {{"1", "0", "P", "0", "16", "x"},
       "argument 6 (\"x\") is not read: a blank check takes a start and a length, here cell 0 and 16 cells"},
      {{"1", "0", "P", "0", "16"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[2] + " " + c.arguments[3]);
    std::vector<std::string> notes = NotesOf(c.arguments);
    std::vector<std::string> expected;
    if (!c.note.empty()) expected.push_back("kelvaro: " + c.note);
    EXPECT_EQ(notes, expected);
  }
}

// A number written as hex is in C or assembler is refused as ever, and told
// how hex is written here.
TEST_F(ArgumentNotesTest, ARefusedNumberWrittenAsHexElsewhereIsToldHowHexIsWritten) {
  WriteWholeFile(dir.File("fw.bin"), "U");
  const struct {
    std::vector<std::string> arguments;
    std::string screen;
    std::string note;  // between "kelvaro: refused: " and "; nothing was done"
  } cases[] = {
      {{"1", "0", "B", "@fw.bin", "0x6000"}, "Ungültige Startadresse.",
       "start \"0x6000\" is no number (hex is written $6000)"},
      {{"1", "0", "B", "@fw.bin", "6000h"}, "Ungültige Startadresse.",
       "start \"6000h\" is no number (hex is written $6000)"},
      {{"1", "0", "L", "@new.bin", "0", "0X1fH"}, "Ungültige Laenge.",
       "length \"0X1fH\" is no number"},
      {{"1", "0", "P", "0", "0X1f"}, "Ungültige Laenge.", "length \"0X1f\" is no number (hex is written $1f)"},
      {{"0x1", "0", "P", "0", "1"}, "Ungültiger Druckerport.", "port \"0x1\" is no number (hex is written $1)"},
      {{"1", "0", "B", "@fw.bin", "0", "FFh"}, "Ungültige Brennzeit.",
       "time \"FFh\" is no number (hex is written $FF)"},
      // No hex digits, or none before the h or after the 0x.
      {{"1", "0", "B", "@fw.bin", "0x"}, "Ungültige Startadresse.", "start \"0x\" is no number"},
      {{"1", "0", "B", "@fw.bin", "h"}, "Ungültige Startadresse.", "start \"h\" is no number"},
      {{"1", "0", "B", "@fw.bin", "60g0h"}, "Ungültige Startadresse.", "start \"60g0h\" is no number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    screen.output.clear();
    errors.output.clear();
    EXPECT_EQ(Run(c.arguments, "j\n"), kExitRefused);
    EXPECT_EQ(Screen().Rows().back(), c.screen);
    EXPECT_EQ(errors.output, "kelvaro: refused: " + c.note + "; nothing was done\n");
  }
}

// The directory of a read's new file is looked at with the name: one that
// could not be opened ends the run before the dialogue, with the error that
// the creation would give; a refusal of the command line still comes first.
TEST_F(ArgumentNotesTest, AReadIntoADirectoryThatCannotBeOpenedEndsBeforeTheDialogue) {
  WriteWholeFile(dir.File("fw.bin"), "U");
  const struct {
    std::vector<std::string> arguments;
    int code;
    std::string screen;  // the last row
  } cases[] = {
      {{"1", "0", "L", "/nonexistent/x.bin", "0", "16"}, ENOENT, "Runtime error 002 at "},
      {{"1", "0", "L", "@fw.bin/x.bin", "0", "16"}, ENOTDIR, "Runtime error 020 at "},
      {{"1", "0", "L", "/nonexistent/x.bin", "0"}, kExitRefused, "Zu wenig Parameter."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[3]);
    screen.output.clear();
    EXPECT_EQ(Run(c.arguments, "\n"), c.code);
    EXPECT_TRUE(Screen().Rows().back().starts_with(c.screen)) << screen.output;
    EXPECT_TRUE(ports.log.empty());
  }
}

}  // namespace
