// The notes on stderr before the job about what the command line made of
// its arguments; the run goes on as it was given.
#include <gtest/gtest.h>

#include <cstdio>

#include "front_fixture.h"
#include "support/verdict_lines.h"
#include "text_lines.h"
#include "texts/exit_codes.h"

namespace {

class ArgumentNotesTest : public FrontTest {
 protected:
  // The notes the run wrote before its verdict; the job itself goes on.
  std::vector<std::string> NotesOf(const std::vector<std::string>& arguments) {
    errors.output.clear();
    EXPECT_EQ(Run(arguments, "\n"), kExitDone) << errors.output;
    return Lines(BeforeTheVerdict(errors.output));
  }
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
    std::remove(name.c_str());  // no overwrite question for the next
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

}  // namespace
