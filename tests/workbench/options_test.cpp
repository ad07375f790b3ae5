/*
 * Feeds command lines to the workbench's option parser and checks the three ways it can end. It
 * can return the filled options with the words left for the program, refuse the run with code 2
 * and a line on stderr, or answer at once on stdout with code 0. The last two leave the parser as
 * a thrown ProgramEnd, which RefusalOf and AnswerTo catch and turn into text. The help tests feed
 * the printed text back into the parser, so that a change to one without the other fails.
 */
#include "workbench/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hardware/chip_types.h"
#include "platform/run/program_end.h"
#include "support/fake_devices.h"
#include "test_helpers.h"

namespace {

// Puts the program's name in front, as main would receive it, and gives 9.8.7 as the version. The
// words are taken by value, so the caller's table stays as it was.
WorkbenchCommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "kelvaro-sim");
  std::vector<const char*> argv;
  // The pointers point into the strings of words. They may be taken only after the insert above,
  // which moves the strings, and they stay valid until Parse returns.
  for (const std::string& word : words) argv.push_back(word.c_str());
  return ParseWorkbenchOptions(static_cast<int>(argv.size()), argv.data(), "9.8.7");
}

using Words = std::vector<std::string>;

TEST(WorkbenchOptions, DefaultsWithOnlyTheProgramsArguments) {
  WorkbenchCommandLine line = Parse({"1", "0", "L", "OUT.BIN", "0", "16"});
  const WorkbenchOptions& options = line.options;
  EXPECT_EQ(options.chipFile, "");
  EXPECT_EQ(options.chipType.name, "27512");
  EXPECT_EQ(options.chipType.size, 65536u);
  EXPECT_EQ(options.slot, 0);
  EXPECT_EQ(options.boxPort, 1);
  EXPECT_TRUE(options.programmingVoltage);
  EXPECT_EQ(options.minimumPulseMs, 1u);
  EXPECT_TRUE(options.weakCells.empty());
  EXPECT_TRUE(options.flickeringCells.empty());
  EXPECT_EQ(options.traceFile, "");
  EXPECT_EQ(options.vcdFile, "");
  EXPECT_FALSE(options.stats);
  EXPECT_FALSE(options.realTime);
  // The first word is no option, so parsing stops there and the rest goes on unchanged, in order.
  EXPECT_EQ(line.programArguments, (Words{"1", "0", "L", "OUT.BIN", "0", "16"}));
}

// A command line the parser takes, with the expectations on the options it gives. The first word
// also names the case in a failure message.
struct AcceptedCase {
  Words words;
  std::function<void(const WorkbenchOptions&)> check;
};

TEST(WorkbenchOptions, EveryOptionInBothForms) {
  const AcceptedCase cases[] = {
      {{"--chip", "c.bin"}, [](auto& o) { EXPECT_EQ(o.chipFile, "c.bin"); }},
      {{"--chip=c.bin"}, [](auto& o) { EXPECT_EQ(o.chipFile, "c.bin"); }},
      {{"--type", "2716"}, [](auto& o) { EXPECT_EQ(o.chipType.size, 2048u); }},
      {{"--type", "2732"}, [](auto& o) { EXPECT_EQ(o.chipType.size, 4096u); }},
      {{"--type", "2764"}, [](auto& o) { EXPECT_EQ(o.chipType.size, 8192u); }},
      {{"--type", "27128"}, [](auto& o) { EXPECT_EQ(o.chipType.size, 16384u); }},
      {{"--type=27C256"}, [](auto& o) { EXPECT_EQ(o.chipType.size, 32768u); }},
      {{"--type", "27c512"}, [](auto& o) { EXPECT_EQ(o.chipType.name, "27512"); }},
      {{"--slot", "15"}, [](auto& o) { EXPECT_EQ(o.slot, 15); }},
      {{"--slot=0"}, [](auto& o) { EXPECT_EQ(o.slot, 0); }},
      {{"--box-port", "3"}, [](auto& o) { EXPECT_EQ(o.boxPort, 3); }},
      {{"--box-port=2"}, [](auto& o) { EXPECT_EQ(o.boxPort, 2); }},
      {{"--no-vpp"}, [](auto& o) { EXPECT_FALSE(o.programmingVoltage); }},
      {{"--no-box"}, [](auto& o) { EXPECT_FALSE(o.box); }},
      {{"--no-card"}, [](auto& o) { EXPECT_FALSE(o.card); }},
      {{"--pulse", "0"}, [](auto& o) { EXPECT_EQ(o.minimumPulseMs, 0u); }},
      {{"--pulse=65535"}, [](auto& o) { EXPECT_EQ(o.minimumPulseMs, 65535u); }},
      {{"--weak", "$1f:3", "--weak=65535:1"},
       [](auto& o) {
         // The size is asserted first because indexing a shorter vector is undefined. A repeated
         // option adds a cell, in the order of the command line.
         ASSERT_EQ(o.weakCells.size(), 2u);
         // $ marks hex, in either case of letters. 65535 in the second entry is the last cell of
         // the default 27512.
         EXPECT_EQ(o.weakCells[0].address, 0x1Fu);
         EXPECT_EQ(o.weakCells[0].pulsesNeeded, 3u);
         EXPECT_EQ(o.weakCells[1].address, 65535u);
         EXPECT_EQ(o.weakCells[1].pulsesNeeded, 1u);
       }},
      {{"--type", "2716", "--weak", "2047:2"},
       [](auto& o) { EXPECT_EQ(o.weakCells.at(0).address, 2047u); }},
      {{"--unstable", "$100:$81", "--unstable=7:8"},
       [](auto& o) {
         ASSERT_EQ(o.flickeringCells.size(), 2u);
         EXPECT_EQ(o.flickeringCells[0].address, 0x100u);
         EXPECT_EQ(o.flickeringCells[0].flippedBits, 0x81);
         EXPECT_EQ(o.flickeringCells[1].address, 7u);
         EXPECT_EQ(o.flickeringCells[1].flippedBits, 8);
       }},
      {{"--trace", "t.txt"}, [](auto& o) { EXPECT_EQ(o.traceFile, "t.txt"); }},
      {{"--vcd=pins.vcd"}, [](auto& o) { EXPECT_EQ(o.vcdFile, "pins.vcd"); }},
      {{"--stats"}, [](auto& o) { EXPECT_TRUE(o.stats); }},
      {{"--real-time"}, [](auto& o) { EXPECT_TRUE(o.realTime); }},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.words[0]);
    Words words = c.words;
    // This word shows whether the option took the right number of words: a flag that swallowed it
    // as a value would leave the program no arguments.
    words.push_back("1");
    WorkbenchCommandLine line = Parse(words);
    c.check(line.options);
    EXPECT_EQ(line.programArguments, Words{"1"});
  }
}

// stats tells whether a --stats was taken as the workbench's own or left to the program.
struct EndCase {
  Words words;
  Words programArguments;
  bool stats;
};

// Only the -- that ends the options is dropped; a --stats after it belongs to the program. A word
// with a single dash, such as -x, ends the options like any other argument and is itself passed
// on. Running out of words is no error: the program then gets an empty list.
TEST(WorkbenchOptions, DoubleDashOrTheFirstOtherArgumentEndsTheOptions) {
  const EndCase cases[] = {
      {{"--stats", "--", "--stats", "1"}, {"--stats", "1"}, true},
      {{"--", "1", "0"}, {"1", "0"}, false},
      {{"1", "--stats"}, {"1", "--stats"}, false},
      {{"-x", "--stats"}, {"-x", "--stats"}, false},
      {{"--stats", "--"}, {}, true},
      {{}, {}, false},
  };
  for (const EndCase& c : cases) {
    WorkbenchCommandLine line = Parse(c.words);
    EXPECT_EQ(line.programArguments, c.programArguments);
    EXPECT_EQ(line.options.stats, c.stats);
  }
}

struct RefusedCase {
  Words words;
  std::string line;  // after "kelvaro-sim: "
};

// The whole of stderr is compared, so a refusal must stop at its first complaint and print nothing
// more.
TEST(WorkbenchOptions, RefusalsEndWithCode2AndOneLine) {
  // Some rows guard an order or a conversion. "--weak $800:2" comes before "--type 2716", so cells
  // can be checked against the chip only after all options are read: 2048 would fit the default
  // 27512. 18 and $12 are the same cell, so duplicates are found by value and not by text.
  // 4294967296 is 2 to the power of 32, which would become slot 0 if it were cut to 32 bits. Slots
  // are decimal only, so $A is refused although cell addresses take it.
  const RefusedCase cases[] = {
      {{"--chips", "c"}, "unknown option --chips"},
      {{"--chip"}, "--chip needs a value"},
      {{"--chip="}, "--chip needs a file name"},
      {{"--chip", "a", "--chip", "b"}, "--chip given twice"},
      {{"--type", "2766"}, "--type 2766: not one of 2716, 2732, 2764, 27128, 27256, 27512"},
      {{"--type", "27CC256"}, "--type 27CC256: not one of 2716, 2732, 2764, 27128, 27256, 27512"},
      {{"--type="}, "--type : not one of 2716, 2732, 2764, 27128, 27256, 27512"},
      {{"--type"}, "--type needs a value"},
      {{"--slot", "16"}, "--slot 16: not a slot 0 to 15"},
      {{"--slot", "-1"}, "--slot -1: not a slot 0 to 15"},
      {{"--slot", "$A"}, "--slot $A: not a slot 0 to 15"},
      {{"--slot", ""}, "--slot : not a slot 0 to 15"},
      {{"--slot", "4294967296"}, "--slot 4294967296: not a slot 0 to 15"},
      {{"--box-port", "0"}, "--box-port 0: not a printer port 1 to 3"},
      {{"--box-port=4"}, "--box-port 4: not a printer port 1 to 3"},
      {{"--no-vpp=1"}, "--no-vpp takes no value"},
      {{"--pulse", "65536"}, "--pulse 65536: not a number of milliseconds 0 to 65535"},
      {{"--pulse", "1.5"}, "--pulse 1.5: not a number of milliseconds 0 to 65535"},
      {{"--weak", "12"}, "--weak 12: not ADDR:N (ADDR decimal or $hex)"},
      {{"--weak", "$:2"}, "--weak $:2: not ADDR:N (ADDR decimal or $hex)"},
      {{"--weak", "$1G:2"}, "--weak $1G:2: not ADDR:N (ADDR decimal or $hex)"},
      {{"--weak", "12:"}, "--weak 12:: not ADDR:N (ADDR decimal or $hex)"},
      {{"--weak", "12:0"}, "--weak 12:0: the pulse count starts at 1"},
      {{"--weak", "65536:2"}, "--weak: cell 65536 is beyond the 27512's 65536 cells"},
      {{"--weak", "$800:2", "--type", "2716"}, "--weak: cell 2048 is beyond the 2716's 2048 cells"},
      {{"--weak", "18:2", "--weak", "$12:3"}, "--weak: cell 18 given twice"},
      {{"--unstable", "12"}, "--unstable 12: not ADDR:BITS (each decimal or $hex)"},
      {{"--unstable", "12:x"}, "--unstable 12:x: not ADDR:BITS (each decimal or $hex)"},
      {{"--unstable", "12:0"}, "--unstable 12:0: the bits are 1 to 255, $1 to $FF"},
      {{"--unstable", "12:$100"}, "--unstable 12:$100: the bits are 1 to 255, $1 to $FF"},
      {{"--unstable", "$800:1", "--type", "2716"}, "--unstable: cell 2048 is beyond the 2716's 2048 cells"},
      {{"--unstable", "5:1", "--unstable", "5:2"}, "--unstable: cell 5 given twice"},
      {{"--trace"}, "--trace needs a value"},
      {{"--trace="}, "--trace needs a file name"},
      {{"--vcd"}, "--vcd needs a value"},
      {{"--vcd", ""}, "--vcd needs a file name"},
      {{"--stats", "--stats"}, "--stats given twice"},
      {{"--stats=yes"}, "--stats takes no value"},
      {{"--real-time=1"}, "--real-time takes no value"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
    EXPECT_EQ(RefusalOf([&] { Parse(c.words); }), "kelvaro-sim: " + c.line + "\n");
  }
}

// Runs the parser on words that end the run at once with code 0; gives stdout.
std::string AnswerTo(const Words& words) {
  testing::internal::CaptureStdout();
  CapturedStderr errors;
  // Stays -1 when Parse returns without ending the run, so that case fails the check of the code
  // below.
  int code = -1;
  try {
    Parse(words);
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  EXPECT_EQ(errors.output, "");
  EXPECT_EQ(code, 0) << "the run did not end at once with code 0";
  // Fetching the text also ends the capture. Only one capture of stdout can be active at a time,
  // so each call must reach this line before the next one starts.
  return testing::internal::GetCapturedStdout();
}

TEST(WorkbenchOptions, HelpListsEveryOptionTheParserTakes) {
  // A complete job follows --help to show that the answer ends the run even then.
  std::istringstream help(AnswerTo({"--help", "1", "0", "L", "x.bin", "0", "16"}));
  std::string line;
  std::getline(help, line);
  EXPECT_EQ(line, "usage: kelvaro-sim [OPTIONS] [--] PORT SLOT COMMAND FILE [ARGUMENTS]");
  std::vector<std::string> listed;
  // Matches two spaces, the option, a space, the name of its value in capitals or nothing, then
  // padding and a text that starts with a small letter or a digit. The second group is therefore
  // empty for a flag.
  const std::regex optionLine("  (--[a-z-]+) ([A-Z:]*) +[a-z0-9].*");
  while (std::getline(help, line)) {
    std::smatch match;
    // The whole line must match, so lines of another form, such as continued text, are passed
    // over.
    if (!std::regex_match(line, match, optionLine)) continue;
    listed.push_back(match[1]);
    SCOPED_TRACE(line);
    // These two end the run inside Parse, and the exception would leave the test.
    if (match[1] == "--help" || match[1] == "--version") continue;
    // each listed option is known, and takes a value exactly when it names one
    Words words{match[1]};
    // A value the option accepts: a chip type for T, cell 1 with 1 for the two pairs, and 1 for
    // the others, which also serves as a file name.
    std::string value = match[2] == "T" ? "2716" : match[2] == "ADDR:N" || match[2] == "ADDR:BITS" ? "1:1" : "1";
    if (!match[2].str().empty()) words.push_back(value);
    words.push_back("1");
    // Exactly the last word must be left. If the help named a value for a flag, two words would
    // remain; if it left out a needed value, the option would swallow the last word and none would
    // remain.
    EXPECT_EQ(Parse(words).programArguments, Words{"1"});
    if (match[2].str().empty()) {
      EXPECT_EQ(RefusalOf([&] { Parse({match[1].str() + "=1"}); }),
                "kelvaro-sim: " + match[1].str() + " takes no value\n");
    }
  }
  // The order of the lines counts too, so a new option needs its place here as well as in the
  // help.
  EXPECT_EQ(listed, (Words{"--chip", "--type", "--slot", "--box-port", "--no-box", "--no-card", "--no-vpp", "--pulse", "--uniform", "--seed", "--weak",
                           "--unstable", "--trace", "--vcd", "--stats", "--real-time", "--help", "--version"}));
}

// The help's --type line is what the completion offers: each chip type
// once, each taken with its cells, and the default.
TEST(WorkbenchOptions, HelpNamesEveryChipTypeAndTheDefault) {
  std::string help = AnswerTo({"--help", "1", "0", "L", "x.bin", "0", "16"});
  std::smatch line;
  // The first group is the list of types up to the semicolon, the second the default. The match
  // refers into help, which must therefore stay alive and unchanged while line is used.
  ASSERT_TRUE(std::regex_search(help, line, std::regex("\n  --type T +([^;\n]*); default ([0-9]+)\n")));
  // A copy with a name of its own, because the regex iterators below keep pointing into it.
  const std::string listed = line[1];
  Words names;
  const std::regex number("[0-9]+");
  for (std::sregex_iterator name(listed.begin(), listed.end(), number), end; name != end; ++name)
    names.push_back(name->str());
  // Must stop the test on a mismatch, since the loop uses the same index for kChipTypes. The names
  // must also come in the order of that table.
  ASSERT_EQ(names.size(), kChipTypes.size()) << listed;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], kChipTypes[i].name);
    EXPECT_EQ(Parse({"--type", names[i], "1"}).options.chipType.size, kChipTypes[i].size);
  }
  // The default that the help states must be the type the parser picks when no --type is given.
  EXPECT_EQ(Parse({"1"}).options.chipType.name, line[2].str());
}

TEST(WorkbenchOptions, VersionShowsWhatTheMainGives) {
  EXPECT_EQ(AnswerTo({"--version", "1", "0", "L", "x.bin", "0", "16"}), "kelvaro-sim 9.8.7\n");
}

}  // namespace
