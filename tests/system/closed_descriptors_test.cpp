// Whole runs of kelvaro-sim started with a standard descriptor closed: no
// file the run opens may take its number, so the keyboard never reads the
// program's own pipes and no screen text or note lands in a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "sim_run.h"

namespace {

// The command with the shell's redirection before it runs.
std::vector<std::string> With(const std::string& redirection, std::vector<std::string> command) {
  command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$@\" " + redirection, "sh"});
  return command;
}

class ClosedDescriptorTest : public SimRunTest {
 protected:
  std::string image = dir.File("rom.bin");
  std::string chipBefore;

  void SetUp() override {
    chipBefore = std::string(2048, '\x5A');
    WriteWholeFile(chip, chipBefore);
  }
  std::vector<std::string> Read16() const { return Command({"1", "0", "L", image, "0", "16"}, {"--type", "2716"}); }
};

TEST_F(ClosedDescriptorTest, AClosedInputIsAnEmptyOneNotTheProgramsOwnPipe) {
  ProgramRun closed = RunWithPipes(With("<&-", Read16()), "", {}, "", 10000);
  std::string imageRead = ReadWholeFile(image);
  std::remove(image.c_str());
  ProgramRun empty = RunWithPipes(With("</dev/null", Read16()), "", {}, "", 10000);
  EXPECT_FALSE(closed.timedOut);
  EXPECT_EQ(closed.exitCode, empty.exitCode) << closed.errors;
  EXPECT_EQ(closed.output, empty.output);
  EXPECT_EQ(closed.errors, empty.errors);
  EXPECT_EQ(imageRead, ReadWholeFile(image));
}

TEST_F(ClosedDescriptorTest, AClosedOutputOrErrorWritesNothingIntoTheFiles) {
  for (const char* redirection : {">&-", "2>&-", ">&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    std::remove(image.c_str());
    ProgramRun run = RunWithPipes(With(redirection, Read16()), "\n", {}, "", 10000);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadWholeFile(image), chipBefore.substr(0, 16));
    EXPECT_EQ(ReadWholeFile(chip), chipBefore);
  }
}

}  // namespace
