// Whole runs of kelvaro-sim with piped input, as a script would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "chip_bytes.h"
#include "dialogue_lines.h"
#include "records/record_writer.h"
#include "run_program.h"
#include "screen_model.h"
#include "seen.h"
#include "text_lines.h"
#include "texts/exit_codes.h"

namespace {

// The usage screen is longer than 25 rows: all of it, unscrolled.
ScreenModel Unscrolled(const ProgramRun& run) {
  ScreenModel screen(80, 40);
  screen.Feed(run.output);
  return screen;
}

TEST(FrontRunTest, TheUsageScreenEndsWithZero) {
  ProgramRun run = RunWithPipes(Sim({"1", "0", "L"}), "");
  EXPECT_EQ(run.exitCode, 0);
  ScreenModel screen = Unscrolled(run);
  EXPECT_EQ(screen.Row(2), "KELVARO");
  EXPECT_EQ(screen.Row(30), "             2 Elektor     5 Tektronix");
}

// --help and --version, alone and exactly so, answer on standard output in
// plain lines and leave the screen as it is; any other short command line,
// these words among others included, brings the usage screen.
TEST(FrontRunTest, HelpAndVersionAloneAnswerWithoutTheScreen) {
  for (const std::string word : {"--help", "--version"}) {
    SCOPED_TRACE(word);
    ProgramRun run = RunWithPipes({KELVARO_REAL, word}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;
    if (word == "--version") {
      EXPECT_EQ(run.output, "kelvaro " KELVARO_VERSION "\n");
    } else {
      EXPECT_TRUE(run.output.starts_with("Usage: kelvaro PORT SLOT B FILE")) << run.output;
      EXPECT_TRUE(run.output.ends_with("See kelvaro(1).\n")) << run.output;
      // On an 80-column terminal no line wraps into the next.
      for (const std::string& line : Lines(run.output)) EXPECT_LE(line.size(), 80u) << line;
    }
  }
  const std::vector<std::vector<std::string>> others = {
      {KELVARO_REAL, "--help", "0", "L"}, {KELVARO_REAL, "--HELP"}, {KELVARO_REAL, "-h"},
      {KELVARO_REAL, "--version "}, {KELVARO_REAL, "help"}};
  for (const auto& command : others) {
    ProgramRun run = RunWithPipes(command, "");
    EXPECT_EQ(run.exitCode, 0) << command[1];
    EXPECT_EQ(Unscrolled(run).Row(2), "KELVARO") << command[1];
  }
}

// Through the workbench too: after its options, the words are the program's.
TEST(FrontRunTest, TheProgramsHelpAnswersOnTheWorkbench) {
  ProgramRun run = RunWithPipes(Sim({"--", "--version"}), "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "kelvaro " KELVARO_VERSION "\n");
}

// A time the byte cannot hold is taken modulo 256, with a warning before the
// job; the burn goes on with the time that was taken.
TEST(FrontRunTest, ATimeOf256OrMoreIsWarnedOfAndTakenModulo256) {
  TempDir dir;
  WriteWholeFile(dir.File("image.bin"), std::string(1, '\0'));
  const struct {
    std::string time;
    int code;  // a chip that needs 44 ms takes 300, not 256 (no pulse), nor 299
    std::string warning;
  } cases[] = {
      {"300", 0, "a time of 300 ms is taken modulo 256: each cell gets 44 ms"},
      {"299", 100, "a time of 299 ms is taken modulo 256: each cell gets 43 ms"},
      {"256", 100, "a time of 256 ms is taken modulo 256: each cell gets 0 ms, no programming pulse at all"},
      {"-1", 0, "a time of -1 ms is taken modulo 256: each cell gets 255 ms"},
      {"255", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    ProgramRun run = RunWithPipes(
        Sim({"--pulse", "44", "--", "1", "0", "B", dir.File("image.bin"), "0", c.time}), "\n");
    EXPECT_EQ(run.exitCode, c.code) << run.output;
    std::string first = run.errors.substr(0, run.errors.find('\n'));
    EXPECT_EQ(first.starts_with("kelvaro: a time"), !c.warning.empty()) << run.errors;
    if (!c.warning.empty()) {
      EXPECT_EQ(first, "kelvaro: " + c.warning);
    }
  }
}

// A refusal ends with 1 and the screen's one German line, byte for byte as
// ever; one line on stderr tells a script's log what was refused and that
// nothing was done. A declined overwrite says which file was kept.
TEST(FrontRunTest, RefusalsEndWithOneAndSayOnStderrWhatWasRefused) {
  TempDir dir;
  WriteWholeFile(dir.File("old.bin"), "abc");
  WriteWholeFile(dir.File("big.bin"), std::string(65536, 'x'));
  // 3 GB, sparse: more bytes than a 32-bit count holds.
  WriteWholeFile(dir.File("huge.bin"), "");
  std::filesystem::resize_file(dir.File("huge.bin"), 3221225472u);
  const std::string a = dir.File("a");
  const std::string old = dir.File("old.bin");
  const struct {
    std::vector<std::string> arguments;
    std::string message;  // "" for the declined overwrite
    std::string errors;   // after "kelvaro: "
  } cases[] = {
      {{"0", "0", "L", a, "0", "1"}, "Ungültiger Druckerport.",
       "refused: port 0 is none of the printer ports 1, 2 and 3; nothing was done"},
      {{"$10004", "0", "L", a, "0", "1"}, "Ungültiger Druckerport.",
       "refused: port 65540 (taken modulo 65536: 4) is none of the printer ports 1, 2 and 3; nothing "
       "was done"},
      {{"x1", "0", "L", a, "0", "1"}, "Ungültiger Druckerport.", "refused: port \"x1\" is no number; nothing was done"},
      {{"1", "-1", "L", a, "0", "1"}, "Ungültiger Slot.",
       "refused: slot -1 (taken modulo 256: 255) is none of the slots 0 to 15; nothing was done"},
      {{"1", "0", "\x1b[2J", a}, "Ungültiger Befehl.",
       "refused: command \"^[[2J\" begins with none of L (read), B (burn), V (verify) and P (blank "
       "check); nothing was done"},
      {{"1", "0", "B", dir.File("missing")}, "Datei existiert nicht.",
       "refused: there is no file " + dir.File("missing") + " to burn; nothing was done"},
      {{"1", "0", "B", old, "1e"}, "Ungültige Startadresse.", "refused: start \"1e\" is no number; nothing was done"},
      {{"1", "0", "B", old, "0", std::string(50, '9') + "x"}, "Ungültige Brennzeit.",
       "refused: time \"" + std::string(40, '9') + "...\" (51 characters) is no number; nothing was done"},
      {{"1", "0", "L", a, "0"}, "Zu wenig Parameter.",
       "refused: a read needs a start and a length (arguments 5 and 6), and only 5 arguments were "
       "given; nothing was done"},
      {{"1", "0", "L", a, "0", ""}, "Ungültige Laenge.", "refused: length \"\" is no number; nothing was done"},
      {{"1", "0", "L", a, "0", "1", "6"}, "Ungültiges Zielformat",
       "refused: format 6 is none of the formats 0 to 5; nothing was done"},
      {{"1", "0", "L", a, "65535", "2"}, "Das paßt nicht einmal in ein 64KB Eprom!",
       "refused: 2 cells from cell 65535 reach cell 65536, past 65535, the last of a 64 KB EPROM; "
       "nothing was done"},
      {{"1", "0", "B", dir.File("big.bin"), "1"}, "Das paßt nicht einmal in ein 64KB Eprom!",
       "refused: the image's 65536 bytes from cell 1 reach cell 65536, past 65535, the last of a 64 "
       "KB EPROM; nothing was done"},
      // No start added to a huge image's size wraps it into the EPROM.
      {{"1", "0", "B", dir.File("huge.bin"), "2"}, "Das paßt nicht einmal in ein 64KB Eprom!",
       "refused: the image's 3221225472 bytes from cell 2 reach cell 3221225473, past 65535, the "
       "last of a 64 KB EPROM; nothing was done"},
      {{"1", "0", "V", dir.File("huge.bin"), "$FFFF"}, "Das paßt nicht einmal in ein 64KB Eprom!",
       "refused: the image's 3221225472 bytes from cell 65535 reach cell 3221291006, past 65535, the "
       "last of a 64 KB EPROM; nothing was done"},
      {{"1", "0", "V", dir.File("missing")}, "Datei existiert nicht.",
       "refused: there is no file " + dir.File("missing") + " to verify the chip against; nothing was done"},
      {{"1", "0", "P", "0"}, "Zu wenig Parameter.",
       "refused: a blank check needs a start and a length (arguments 4 and 5), and only 4 arguments "
       "were given; nothing was done"},
      {{"1", "0", "P", "$8000", "32769"}, "Das paßt nicht einmal in ein 64KB Eprom!",
       "refused: 32769 cells from cell 32768 reach cell 65536, past 65535, the last of a 64 KB EPROM; "
       "nothing was done"},
      // Answered j, then refused: the file is as it was.
      {{"1", "0", "L", old, "0", "1", "9"}, "Ungültiges Zielformat",
       "refused: format 9 is none of the formats 0 to 5; nothing was done, " + old + " is kept as it was"},
      {{"1", "0", "L", old, "0", "1"}, "",
       old + " is kept: the overwrite was not answered with j; nothing was done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ProgramRun run = RunWithPipes(Sim(c.arguments), c.message.empty() ? "n\n" : "j\n");
    std::string question = c.arguments[2] == "L" && c.arguments[3] == old ? "Datei existiert schon. Überschreiben? (j/n) " : "";
    EXPECT_EQ(run.exitCode, c.message.empty() ? 0 : 1);
    EXPECT_EQ(run.output, "\x1b[2J\x1b[H\r\n" + question + (c.message.empty() ? "" : c.message + "\r\n"));
    EXPECT_EQ(run.errors, "kelvaro: " + c.errors + "\n");
    EXPECT_EQ(ReadWholeFile(old), "abc");
  }
}

// A port, slot, start or format that its field cannot hold is taken modulo
// the field's size, as the time is: one note before the job says so, and the
// job runs with the value taken.
TEST(FrontRunTest, ANumberItsFieldWrapsIsNotedAndTakenWrapped) {
  TempDir dir;
  std::string chip = dir.File("chip.bin");
  std::string cells = std::string(16, '\xff') + "\x5a";
  WriteWholeFile(chip, cells);
  const struct {
    std::vector<std::string> arguments;  // of a read of one cell into out
    std::vector<std::string> notes;
    std::string file;  // what the read wrote
  } cases[] = {
      {{"65537", "0", "L", "@out", "16", "1"}, {"a port of 65537 is taken modulo 65536: printer port 1"},
       "\x5a"},
      {{"1", "256", "L", "@out", "16", "1"}, {"a slot of 256 is taken modulo 256: slot 0"}, "\x5a"},
      {{"1", "0", "L", "@out", "$10010", "1"},
       {"a start of 65552 is taken modulo 65536: the job starts at cell 16"}, "\x5a"},
      {{"1", "0", "L", "@out", "-65520", "1"},
       {"a start of -65520 is taken modulo 65536: the job starts at cell 16"}, "\x5a"},
      {{"1", "0", "L", "@out", "16", "1", "258"},
       {"a format of 258 is taken modulo 256: format 2, Elektor records"},
       FormatRecord(Elektor, 16, {0x5A}) + "\r\n" + EndRecord(Elektor) + "\r\n"},
      {{"-65535", "-256", "L", "@out", "65552", "1", "256"},
       {"a port of -65535 is taken modulo 65536: printer port 1",
        "a slot of -256 is taken modulo 256: slot 0",
        "a start of 65552 is taken modulo 65536: the job starts at cell 16",
        "a format of 256 is taken modulo 256: format 0, binary image"},
       "\x5a"},
      {{"1", "0", "L", "@out", "16", "1", "0"}, {}, "\x5a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[4]);
    std::remove(dir.File("out").c_str());
    std::vector<std::string> words = {"--chip", chip, "--"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    ProgramRun run = RunWithPipes(Sim(dir.Named(words)), "\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::string expected;
    for (const std::string& note : c.notes) expected += "kelvaro: " + note + "\n";
    EXPECT_EQ(run.errors.substr(0, run.errors.find("kelvaro: read complete: ")), expected);
    EXPECT_EQ(ReadWholeFile(dir.File("out")), c.file);
    // The notes come before the job: the screen's first row stays clear.
    EXPECT_EQ(Seen(run).Row(1), "");
  }
}

TEST(FrontRunTest, ArgumentsOfAnyLengthOrContentAreRefusedCleanly) {
  TempDir dir;
  std::string huge(100000, 'x');
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{huge, huge, huge, huge}, 1},
      // No file can have that name: a runtime error, not "no such file".
      {{"1", "0", "B", dir.File(std::string(300, 'n'))}, ENAMETOOLONG},
      {{"1", "0", "L", dir.File("a"), huge, "1"}, 1},
      {{"1", "0", "L", dir.File("a"), "0", "1", std::string(1000, '9')}, 1},
      {{"\x01\xff", "\x1b[2J", "\xc3\x28", "-"}, 1},
  };
  for (const auto& [arguments, code] : cases) {
    ProgramRun run = RunWithPipes(Sim(arguments), "");
    EXPECT_EQ(run.exitCode, code);
    EXPECT_FALSE(run.timedOut);
  }
}

// A name from outside written to stderr cannot act on the terminal: its
// control characters show as ^X, in kelvaro's runtime error reason and in
// kelvaro-sim's refusal alike.
TEST(FrontRunTest, OutsideTextOnStderrShowsItsControlCharactersAsCarets) {
  TempDir dir;
  const std::string planted = "\x1b]0;owned\x07\x1b[2J\r";
  const std::string shown = "^[]0;owned^G^[[2J^M";
  const struct {
    std::vector<std::string> command;
    std::string errors;
  } cases[] = {
      {Sim({"1", "0", "L", dir.File(planted + "/a.bin"), "0", "1"}),
       "kelvaro: " + dir.File(shown + "/a.bin") + ": create: No such file or directory\n"},
      {Sim({"--trace", dir.File(planted + "/t"), "1", "0", "L", dir.File("a.bin"), "0", "1"}),
       "kelvaro-sim: --trace " + dir.File(shown + "/t")},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunWithPipes(c.command, "\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.starts_with(c.errors)) << run.errors;
    EXPECT_EQ(run.errors.find_first_of("\x1b\x07\r"), std::string::npos) << run.errors;
  }
}

ProgramRun OnChip(const std::string& chip, std::vector<std::string> arguments,
                  const std::string& input = "\n") {
  arguments.insert(arguments.begin(), {"--chip", chip, "--"});
  return RunWithPipes(Sim(arguments), input);
}

// A name that holds C1 controls (9Dh ... 9Ch sets an 8-bit xterm's title),
// as raw bytes and in UTF-8, and a byte of no UTF-8: the verdict that names
// the file and the note that names a link's target show them in hex; the
// umlauts stay. Neither the screen nor stderr gets one of them raw.
TEST(FrontRunTest, C1ControlsInANameReachNeitherScreenNorStderr) {
  TempDir dir;
  const std::string planted = "x\x9d" "2;owned\x9c-\xc2\x9b" "2J-\xff-Größe.bin";
  const std::string shown = "x<9D>2;owned<9C>-<C2><9B>2J-<FF>-Größe.bin";
  const std::string chip = dir.File("chip.bin");
  ProgramRun read = OnChip(chip, {"1", "0", "L", dir.File(planted), "0", "16"});
  EXPECT_EQ(read.exitCode, 0) << read.errors;
  EXPECT_EQ(ReadWholeFile(dir.File(planted)).size(), 16u);  // the name itself is kept
  EXPECT_NE(read.errors.find(" into " + dir.File(shown) + " ("), std::string::npos) << read.errors;
  ASSERT_EQ(symlink(dir.File(planted).c_str(), dir.File("link.bin").c_str()), 0);
  ProgramRun asked = OnChip(chip, {"1", "0", "L", dir.File("link.bin"), "0", "16"}, "n\n");
  EXPECT_EQ(asked.errors, "kelvaro: " + dir.File("link.bin") +
                              " is a symbolic link: overwriting it overwrites " + dir.File(shown) + "\n" +
                              "kelvaro: " + dir.File("link.bin") +
                              " is kept: the overwrite was not answered with j; nothing was done\n");
  for (const ProgramRun& run : {read, asked}) {
    // The bytes in their places: 9Ch and the like also stand inside umlauts.
    for (const char* raw : {"x\x9d" "2", "owned\x9c", "-\xc2\x9b" "2J", "-\xff-"}) {
      EXPECT_EQ(run.output.find(raw), std::string::npos) << run.output;
      EXPECT_EQ(run.errors.find(raw), std::string::npos) << run.errors;
    }
  }
  EXPECT_NE(asked.output.find("Datei existiert schon. Überschreiben? (j/n) "), std::string::npos);
}

TEST(FrontRunTest, ThePreparationDialogueLeadsToTheJobAndIgnoresWhatIsTyped) {
  TempDir dir;
  ProgramRun run = OnChip(dir.File("chip.bin"), {"1", "0", "L", dir.File("a.bin"), "0", "16"},
                          "egal was\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Piped input is not echoed: the job's row follows the Enter line.
  EXPECT_EQ(Seen(run).Rows(),
            (std::vector<std::string>{
                "", "", "- Stellen Sie die Codierschalter gemäß dem gewünschten Eprom ein.",
                "- Setzen Sie das Eprom ein.", "- Legen Sie die Programmierspannung Vpp an.", "",
                "Wenn es losgehen kann, drücken Sie bitte Enter.",
                "Lese Speicherzelle 15, fertig."}));
}

TEST(FrontRunTest, TheNameAndTheFormatArgumentChooseTheJob) {
  TempDir dir;
  std::string cells(65536, '\0');
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<char>(i * 7 + 3);
  std::string chip = dir.File("chip.bin");
  WriteWholeFile(chip, cells);

  // A .HEX name with format 0 reads a binary image; another name with 3, Motorola.
  ASSERT_EQ(OnChip(chip, {"1", "0", "L", dir.File("x.HEX"), "0", "16", "0"}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(dir.File("x.HEX")), cells.substr(0, 16));
  ASSERT_EQ(OnChip(chip, {"1", "0", "L", dir.File("x.s"), "0", "16", "3"}).exitCode, 0);
  std::string motorola = ReadWholeFile(dir.File("x.s"));
  EXPECT_TRUE(motorola.starts_with("S113000003")) << motorola;
  EXPECT_TRUE(motorola.ends_with("\r\nS9030000FC\r\n")) << motorola;

  // The same Intel text burns as records from a .hex name; from any other it
  // is refused, for its first line is a record, and burns as bytes only
  // behind a first line that is none.
  const std::string records = ":020010001122BB\r\n:00000001FF\r\n";
  const std::string text = "# no record\r\n" + records;
  WriteWholeFile(dir.File("y.hex"), records);
  WriteWholeFile(dir.File("y.txt"), records);
  WriteWholeFile(dir.File("z.txt"), text);
  std::string hexChip = dir.File("hex-chip.bin");
  std::string binaryChip = dir.File("binary-chip.bin");
  ASSERT_EQ(OnChip(hexChip, {"1", "0", "B", dir.File("y.hex"), "1"}).exitCode, 0);
  ASSERT_EQ(OnChip(binaryChip, {"1", "0", "B", dir.File("y.txt"), "0", "1"}).exitCode, kExitRefused);
  EXPECT_EQ(ReadWholeFile(binaryChip), Erased(65536));
  ASSERT_EQ(OnChip(binaryChip, {"1", "0", "B", dir.File("z.txt"), "0", "1"}).exitCode, 0);
  std::string burnt = ReadWholeFile(hexChip);
  ASSERT_EQ(burnt.size(), 65536u);
  EXPECT_EQ(burnt.substr(0x0F, 4), "\xff\x11\x22\xff");
  EXPECT_EQ(ReadWholeFile(binaryChip).substr(0, text.size() + 1), text + "\xff");
}

TEST(FrontRunTest, CtrlCAtTheEnterPromptEndsWith255AndOneCaretC) {
  TempDir dir;
  ProgramRun run = RunWithPipes(Sim({"1", "0", "L", dir.File("a.bin"), "0", "16"}), "",
                                {{kEnterLine, "", SIGINT}});
  EXPECT_EQ(run.exitCode, 255);
  ScreenModel screen = Seen(run);
  std::vector<std::string> rows = screen.Rows();
  EXPECT_EQ(rows.back(), "^C");
  EXPECT_EQ(run.output.find("^C"), run.output.rfind("^C"));
}

TEST(FrontRunTest, SigtermAndSighupEndTheSameWay) {
  for (int signal : {SIGTERM, SIGHUP}) {
    TempDir dir;
    ProgramRun run = RunWithPipes(Sim({"1", "0", "L", dir.File("a.bin"), "0", "16"}), "",
                                  {{kEnterLine, "", signal}});
    EXPECT_EQ(run.exitCode, 255) << signal;
    EXPECT_EQ(Seen(run).Rows().back(), "^C");
  }
}

}  // namespace
