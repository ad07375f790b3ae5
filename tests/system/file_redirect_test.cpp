// Whole runs of kelvaro-sim in a directory that others may write to: a name
// made to lead elsewhere (a symbolic link, a file put in its place) before
// the run or while the operator reads the dialogue writes nothing through
// it, and the workbench's own files never clash with the job's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "dialogue_lines.h"
#include "sim_fixture.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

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
  void Delete() const { ASSERT_EQ(unlink(name.c_str()), 0); }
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
    // A name that leads to no file is told as the open would tell it.
    {"ImageToBurnDeleted", 'B', true, true, nullptr, &FileRedirectTest::Delete, "", ENOENT,
     ": leads to no file any more; the file looked at is left untouched: No such file or directory",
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

// Races during the Enter wait: the job's file, or the directory it is in,
// is made to lead elsewhere after the existence test held it (a read's new
// file or the one answered, a burn's or a verify's image). The run ends
// by runtime error naming the file, with nothing opened, written, created
// or burnt, and without waiting for a FIFO's other end.
class RaceTest : public FileRedirectTest {
 protected:
  std::string sub = dir.File("sub");
  std::string moved = dir.File("sub.moved");  // where the swap puts the directory
  std::string other = dir.File("other");      // where the link put in its place leads
  std::string file = sub + "/rom.bin";
  int peer = -1;  // the test's own end of a FIFO planted
  std::thread drainer;
  size_t drained = 0;

 public:
  RaceTest() {
    mkdir(sub.c_str(), 0755);
    mkdir(other.c_str(), 0755);
  }
  ~RaceTest() override { LetGoOfThePeer(); }
  // The file at the name deleted, another made there: its inode number may
  // be the one just freed.
  void UnlinkAndCreate() {
    std::remove(file.c_str());
    WriteWholeFile(file, "planted");
  }
  void Fifo() {
    std::remove(file.c_str());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  }
  // Held open for reading and writing, with bytes in it: a reader for the
  // read, a writer for the burn.
  void FifoWithPeer() {
    Fifo();
    peer = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(write(peer, "peer", 4), 4);
  }
  // A device node of its own, as /dev/null's.
  void Device() {
    std::remove(file.c_str());
    ASSERT_EQ(mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
  }
  void LinkToVictim() { ASSERT_EQ(symlink(victim.c_str(), file.c_str()), 0); }
  void DanglingLink() { ASSERT_EQ(symlink(dir.File("nowhere.bin").c_str(), file.c_str()), 0); }
  // Read by the test, as a pipe's reader would: what a writer puts in is
  // taken as it comes, so that no writer waits on a full FIFO.
  void FifoWithReader() {
    Fifo();
    peer = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(peer, 0);
    drained = 0;
    drainer = std::thread([this] {
      char bytes[4096];
      for (pollfd ready{peer, POLLIN, 0}; poll(&ready, 1, 20000) > 0;) {
        ssize_t count = read(peer, bytes, sizeof bytes);
        if (count <= 0) break;  // the writer has closed
        drained += static_cast<size_t>(count);
      }
    });
  }
  // What the reader took in all once the run is over: a writer of the
  // test's own comes and goes, so that the reader sees the end also where
  // the run never wrote.
  size_t Drained() {
    if (!drainer.joinable()) return drained;
    int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
    drainer.join();
    return drained;
  }
  void LetGoOfThePeer() {
    Drained();
    if (peer >= 0) close(peer);
    peer = -1;
  }
  void ParentSwapped() {
    ASSERT_EQ(rename(sub.c_str(), moved.c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), sub.c_str()), 0);
  }
};

struct Race {
  const char* name;
  void (RaceTest::*plant)();
  bool needsRoot;
};

const Race kRaces[] = {
    {"UnlinkAndCreate", &RaceTest::UnlinkAndCreate, false},
    {"FifoWithoutPeer", &RaceTest::Fifo, false},
    {"FifoWithPeer", &RaceTest::FifoWithPeer, false},
    {"Device", &RaceTest::Device, true},
    {"ParentSwapped", &RaceTest::ParentSwapped, false},
};

void PrintTo(const Race& race, std::ostream* out) { *out << race.name; }

class RaceTableTest : public RaceTest, public ::testing::WithParamInterface<Race> {};

TEST_P(RaceTableTest, EndsByRuntimeErrorWithNothingTouched) {
  const Race& race = GetParam();
  if (race.needsRoot && geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
  enum Job { kReadOver, kReadNew, kBurn, kVerify };
  for (Job job : {kReadOver, kReadNew, kBurn, kVerify}) {
    SCOPED_TRACE(job == kReadOver ? "read over a file" : job == kReadNew ? "read into a new file"
                 : job == kBurn   ? "burn"
                                  : "verify");
    bool existed = job != kReadNew;
    // Each job afresh: the directories as they were, the victims in place.
    std::string clear = "rm -rf '" + sub + "' '" + moved + "' '" + other + "'";
    ASSERT_EQ(std::system(clear.c_str()), 0);
    mkdir(sub.c_str(), 0755);
    mkdir(other.c_str(), 0755);
    LetGoOfThePeer();
    if (existed) WriteWholeFile(file, "old image");
    if (existed) WriteWholeFile(other + "/rom.bin", "other's");
    std::vector<std::string> arguments = {"1", "0", "L", file, "0", "16"};
    if (job == kBurn || job == kVerify) arguments = {"1", "0", job == kBurn ? "B" : "V", file};
    auto plant = [&] { (this->*race.plant)(); };
    ProgramRun run = RunWithPipes(Command(arguments), job == kReadOver ? "j\n" : "",
                                  {{kEnterLine, "\n", 0, plant}}, "", 20000);
    ASSERT_FALSE(run.timedOut) << run.output;
    bool intoNew = job == kReadNew && race.plant != &RaceTest::ParentSwapped;
    bool newDirectory = job == kReadNew && !intoNew;
    int code = intoNew ? EEXIST : ESTALE;
    std::string why = intoNew        ? ": create: a file or a symbolic link of that name is in the way"
                      : newDirectory ? ": no longer lies in the directory it was looked at in; nothing made"
                                     : ": leads to another file than when it was looked at; left untouched";
    EXPECT_EQ(run.exitCode, code) << run.output << run.errors;
    EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + file + why + ": " + std::strerror(code) + "\n");
    EXPECT_EQ(ReadWholeFile(chip), Erased(65536));  // nothing burnt
    if (race.plant == &RaceTest::UnlinkAndCreate) {
      EXPECT_EQ(ReadWholeFile(file), "planted");
    }
    if (peer >= 0) {  // the bytes are still there, and nothing came after them
      char bytes[16];
      EXPECT_EQ(read(peer, bytes, sizeof bytes), 4);
    }
    if (race.plant == &RaceTest::ParentSwapped) {
      EXPECT_EQ(access((moved + "/rom.bin").c_str(), F_OK) == 0, existed) << "made in the directory held";
      EXPECT_EQ(access((other + "/rom.bin").c_str(), F_OK) == 0, existed) << "made where the link leads";
      if (existed) {
        EXPECT_EQ(ReadWholeFile(moved + "/rom.bin"), "old image");
        EXPECT_EQ(ReadWholeFile(other + "/rom.bin"), "other's");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EnterWait, RaceTableTest, ::testing::ValuesIn(kRaces),
                         [](const auto& info) { return std::string(info.param.name); });

// kelvaro-sim's own files planted in its way before the run: no link is
// followed, a FIFO or a device waits for nothing, a chip is a regular file.
// What is refused is refused before anything runs, with nothing touched.
const Race kOwnFilePlants[] = {
    {"LinkToAFile", &RaceTest::LinkToVictim, false},
    {"DanglingLink", &RaceTest::DanglingLink, false},
    {"FifoWithoutReader", &RaceTest::Fifo, false},
    {"FifoWithReader", &RaceTest::FifoWithReader, false},
    {"Device", &RaceTest::Device, true},
};

class OwnFileTest : public RaceTest, public ::testing::WithParamInterface<Race> {};

TEST_P(OwnFileTest, FollowsNoLinkAndWaitsForNothing) {
  const Race& c = GetParam();
  if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
  for (const char* option : {"--chip", "--trace", "--vcd"}) {
    SCOPED_TRACE(option);
    LetGoOfThePeer();
    for (const std::string& made : {file, dir.File("nowhere.bin"), dir.File("out.bin")}) std::remove(made.c_str());
    WriteWholeFile(victim, "victim");
    (this->*c.plant)();
    ProgramRun run = RunWithPipes(Sim(dir.Named({option, file, "--", "1", "0", "L", "@out.bin", "0", "1"})),
                                  "\n", {}, "", 20000);
    ASSERT_FALSE(run.timedOut) << run.output;
    bool link = c.plant == &RaceTest::LinkToVictim || c.plant == &RaceTest::DanglingLink;
    bool fifo = c.plant == &RaceTest::Fifo || c.plant == &RaceTest::FifoWithReader;
    std::string refusal = link ? "a symbolic link, and kelvaro-sim follows none to its own files"
                          : option == std::string("--chip") ? "not a regular file"
                          : c.plant == &RaceTest::Fifo      ? "a FIFO that nobody reads"
                                                            : "";
    if (refusal.empty()) {  // a reader takes the file, a device swallows it
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      if (fifo) {
        EXPECT_GT(Drained(), 0u);
      }
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.errors, "kelvaro-sim: " + std::string(option) + " " + file + ": " + refusal + "\n");
      EXPECT_EQ(run.output, "");
      if (c.plant == &RaceTest::FifoWithReader) {
        EXPECT_EQ(Drained(), 0u);
      }
    }
    EXPECT_EQ(ReadWholeFile(victim), "victim");
    EXPECT_NE(access(dir.File("nowhere.bin").c_str(), F_OK), 0) << "made where the link leads";
  }
}

INSTANTIATE_TEST_SUITE_P(BeforeTheRun, OwnFileTest, ::testing::ValuesIn(kOwnFilePlants),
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
    std::string declined = answer[0] == 'j' ? "" : "kelvaro: " + name + " is kept: the overwrite was not "
                                                   "answered with j; nothing was done\n";
    EXPECT_EQ(BesideTheVerdict(run.errors), "kelvaro: " + name + " is a symbolic link: overwriting it overwrites " +
                              victim + "\n" + declined);
    EXPECT_EQ(Seen(run).Row(2), kQuestion.substr(0, kQuestion.size() - 1));
    EXPECT_EQ(ReadWholeFile(victim), answer[0] == 'j' ? ReadWholeFile(chip).substr(0, 16) : "victim");
  }
}

// A file of several hard links is overwritten under all its names: the line
// before the question says so, also behind a symbolic link.
TEST_F(FileRedirectTest, AFileOfSeveralHardLinksSaysSoAtTheQuestion) {
  const std::string second = dir.File("second.bin");
  const std::string third = dir.File("third.bin");
  WriteWholeFile(victim, "victim");
  ASSERT_EQ(link(victim.c_str(), second.c_str()), 0);
  const std::string twoLinks = " is a hard link, one of 2: overwriting it overwrites the file under all 2 names\n";
  ProgramRun run = Run({"1", "0", "L", victim, "0", "16"}, "n\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string kept = " is kept: the overwrite was not answered with j; nothing was done\n";
  EXPECT_EQ(run.errors, "kelvaro: " + victim + twoLinks + "kelvaro: " + victim + kept);

  ASSERT_EQ(link(victim.c_str(), third.c_str()), 0);
  PlantLink();
  run = Run({"1", "0", "L", name, "0", "16"}, "n\n");
  EXPECT_EQ(run.errors, "kelvaro: " + name + " is a symbolic link: overwriting it overwrites " + victim +
                            "\nkelvaro: " + victim +
                            " is a hard link, one of 3: overwriting it overwrites the file under all 3 names\n" +
                            "kelvaro: " + name + kept);
  EXPECT_EQ(ReadWholeFile(second), "victim");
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
