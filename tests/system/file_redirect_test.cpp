// Whole runs of kelvaro-sim in a directory that others may write to: a name
// made to lead elsewhere (a symbolic link, a file put in its place) before
// the run or while the operator reads the dialogue writes nothing through
// it, and the workbench's own files never clash with the job's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "sim_fixture.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

const std::string kEnterLine = "drücken Sie bitte Enter.";
const std::string kQuestion = "Datei existiert schon. Überschreiben? (j/n) ";

class FileRedirectTest : public SimRunTest {
 protected:
  std::string name = dir.File("rom.bin");
  // What a planted link leads to: a file the operator never named.
  std::string victim = dir.File("victim.bin");

 public:  // what a case plants
  void PlantLink() const { ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0); }
  void PlantFile() const { WriteWholeFile(name, "planted"); }
  void ReplaceByLink() const {
    ASSERT_EQ(unlink(name.c_str()), 0);
    PlantLink();
  }
};

struct Redirect {
  const char* name;
  char command;          // L or B
  bool fileBefore;       // rom.bin is a file of its own when the run starts
  bool victimBefore;     // the victim exists when the run starts
  void (FileRedirectTest::*before)() const;   // planted before the run
  void (FileRedirectTest::*atEnter)() const;  // planted during the Enter wait
  const char* answer;    // to the overwrite question, where one comes
  int code;
  const char* errors;    // behind "kelvaro: " and rom.bin's name; "" none
  const char* victimAfter;  // nullptr: the victim does not exist
};

const Redirect kRedirects[] = {
    {"DanglingLinkBeforeTheRun", 'L', false, false, &FileRedirectTest::PlantLink, nullptr, "", EEXIST,
     ": create: a file or a symbolic link of that name is in the way: File exists", nullptr},
    {"LinkDuringTheEnterWait", 'L', false, true, nullptr, &FileRedirectTest::PlantLink, "", EEXIST,
     ": create: a file or a symbolic link of that name is in the way: File exists", "victim"},
    {"DanglingLinkDuringTheEnterWait", 'L', false, false, nullptr, &FileRedirectTest::PlantLink, "",
     EEXIST, ": create: a file or a symbolic link of that name is in the way: File exists", nullptr},
    {"FileDuringTheEnterWait", 'L', false, false, nullptr, &FileRedirectTest::PlantFile, "", EEXIST,
     ": create: a file or a symbolic link of that name is in the way: File exists", nullptr},
    {"LinkInPlaceOfTheFileAnswered", 'L', true, true, nullptr, &FileRedirectTest::ReplaceByLink,
     "j\n", ESTALE,
     ": leads to another file than when it was looked at; left untouched: Stale file handle",
     "victim"},
    {"LinkInPlaceOfTheImageToBurn", 'B', true, true, nullptr, &FileRedirectTest::ReplaceByLink, "",
     ESTALE,
     ": leads to another file than when it was looked at; left untouched: Stale file handle",
     "victim"},
};

void PrintTo(const Redirect& redirect, std::ostream* out) { *out << redirect.name; }

class RedirectTest : public FileRedirectTest, public ::testing::WithParamInterface<Redirect> {};

TEST_P(RedirectTest, WritesNothingThroughTheNameAndEndsByRuntimeError) {
  const Redirect& c = GetParam();
  if (c.fileBefore) WriteWholeFile(name, "old image");
  if (c.victimBefore) WriteWholeFile(victim, "victim");
  if (c.before) (this->*c.before)();
  std::vector<std::string> arguments = {"1", "0", std::string(1, c.command), name, "0", "16"};
  if (c.command == 'B') arguments.resize(4);
  auto plant = [&] {
    if (c.atEnter) (this->*c.atEnter)();
  };
  ProgramRun run = Run(arguments, c.answer, {{kEnterLine, "\n", 0, plant}});
  EXPECT_EQ(run.exitCode, c.code) << run.output << run.errors;
  EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + name + c.errors + "\n");
  EXPECT_EQ(run.output.find(kQuestion) != std::string::npos, c.fileBefore && c.command == 'L')
      << run.output;
  if (c.victimAfter)
    EXPECT_EQ(ReadWholeFile(victim), c.victimAfter);
  else
    EXPECT_NE(access(victim.c_str(), F_OK), 0) << "a file was made where the link leads";
  EXPECT_EQ(ReadWholeFile(chip), Erased(65536));  // nothing was burnt
}

INSTANTIATE_TEST_SUITE_P(Names, RedirectTest, ::testing::ValuesIn(kRedirects),
                         [](const auto& info) { return std::string(info.param.name); });

// A link that is there at the question leads where the operator is told, on
// a line of stderr of its own; the question's line is as it always is.
TEST_F(FileRedirectTest, ALinkAtTheQuestionSaysWhereItLeads) {
  for (const char* answer : {"n\n", "j\n"}) {
    SCOPED_TRACE(answer);
    WriteWholeFile(victim, "victim");
    std::remove(name.c_str());
    PlantLink();
    ProgramRun run = Run({"1", "0", "L", name, "0", "16"}, std::string(answer) + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + name + " is a symbolic link: overwriting it overwrites " +
                              victim + "\n");
    EXPECT_EQ(Seen(run).Row(2), kQuestion.substr(0, kQuestion.size() - 1));
    EXPECT_EQ(ReadWholeFile(victim), answer[0] == 'j' ? ReadWholeFile(chip).substr(0, 16) : "victim");
  }
}

// What the name led to at the question is what is overwritten: the same file
// as before the wait, emptied and written.
TEST_F(FileRedirectTest, TheFileAnsweredIsOverwrittenInPlace) {
  WriteWholeFile(name, std::string(100, 'x'));
  struct stat before;
  ASSERT_EQ(stat(name.c_str(), &before), 0);
  ProgramRun run = Run({"1", "0", "L", name, "0", "16"}, "j\n\n");
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_EQ(ReadWholeFile(name), Erased(16));
  struct stat after;
  ASSERT_EQ(stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// kelvaro-sim's files and the job's are four files: a clash is refused
// before anything runs, and no file is touched.
TEST_F(FileRedirectTest, TheWorkbenchsFilesAndTheJobsFileNeverClash) {
  tracing = false;
  const std::string vcd = dir.File("pins.vcd");
  const std::string alias = dir.File("alias.bin");
  ASSERT_EQ(symlink(chip.c_str(), alias.c_str()), 0);
  const struct {
    std::vector<std::string> options;
    std::string file;
    std::string refusal;
  } cases[] = {
      {{}, chip, "--chip " + chip + " and the job's file " + chip},
      {{}, alias, "--chip " + chip + " and the job's file " + alias},
      {{"--trace", chip}, name, "--chip " + chip + " and --trace " + chip},
      {{"--vcd", chip}, name, "--chip " + chip + " and --vcd " + chip},
      {{"--trace", vcd, "--vcd", vcd}, name, "--trace " + vcd + " and --vcd " + vcd},
      {{"--trace", name}, name, "--trace " + name + " and the job's file " + name},
      {{"--vcd", name}, name, "--vcd " + name + " and the job's file " + name},
      // A name not yet there clashes by where it would be made.
      {{"--trace", dir.File("./new.txt")}, dir.File("new.txt"),
       "--trace " + dir.File("./new.txt") + " and the job's file " + dir.File("new.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    WriteWholeFile(chip, std::string(65536, '\x5a'));
    ProgramRun run = RunWithPipes(Command({"1", "0", "L", c.file, "0", "2048"}, c.options), "j\n\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "kelvaro-sim: " + c.refusal + " are the same file\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(ReadWholeFile(chip), std::string(65536, '\x5a'));
    EXPECT_NE(access(vcd.c_str(), F_OK), 0);
    EXPECT_NE(access(dir.File("new.txt").c_str(), F_OK), 0);
  }
  // /dev/null takes any number of writers.
  ProgramRun run = RunWithPipes(Command({"1", "0", "L", name, "0", "16"},
                                        {"--trace", "/dev/null", "--vcd", "/dev/null"}),
                                "\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}

}  // namespace
