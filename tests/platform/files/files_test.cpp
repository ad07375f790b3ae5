/*
 * Runs the byte and text files, the existence test and the job's held file against real files in a
 * temporary directory. Failures in this code end the run instead of returning an error, so the
 * tests wrap such calls in EndOf and look at the code it reports. Writers keep bytes back in a
 * buffer; several tests read the file in between to see when they arrive. Text reading is checked
 * by a table of contents and the lines they must give. Devices such as /dev/full and /dev/zero
 * supply the failures and endless input that a plain file cannot.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/job_file.h"
#include "platform/run/program_end.h"
#include "support/end_of.h"
#include "support/fake_devices.h"
#include "support/fresh_runtime.h"
#include "support/run_program.h"

namespace {

// Each test starts with a fresh runtime and an empty directory, and messages of a run's end land
// in screen.output, where a test can search them.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override { ResetRuntimeFor({screen}); }

  TempDir dir;
  FakeScreen screen;
};

// Since 7 is odd, each stretch of 256 bytes holds every value once. The i / 256 shifts each
// stretch by one, so byte 0 is 00h but byte 256 is 01h, and a block read twice or out of place
// shows up.
std::string AllByteValues(size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>((i * 7 + i / 256) & 0xff);
  return bytes;
}

TEST_F(FilesTest, ByteFileKeepsEveryByteInOrder) {
  const std::string name = dir.File("image.bin");
  const std::string bytes = AllByteValues(10000);  // more than one read-ahead
  {
    ByteFile file;
    file.Create(name, FindFile(name));
    for (char byte : bytes) file.WriteByte(static_cast<uint8_t>(byte));
    file.Close();
  }
  // A second object reads the bytes back, so nothing the writer still held in memory can help.
  ByteFile file;
  ASSERT_TRUE(file.OpenForReading(name));
  EXPECT_EQ(file.Size(), 10000);
  std::string read;
  for (size_t i = 0; i < bytes.size(); ++i) read += static_cast<char>(file.ReadByte());
  EXPECT_EQ(read, bytes);
  file.Close();
}

// The bytes reach the file when the buffer is full, at Close, and when the
// run ends while they are written, whatever the end.
TEST_F(FilesTest, BytesWrittenReachTheFileByTheBufferfulAndAtEveryEnd) {
  const std::string name = dir.File("image.bin");
  const std::string bytes = AllByteValues(kWriteBehind + 1);
  ByteFile file;
  file.Create(name, FindFile(name));
  // One byte short of a full buffer: the file must still be empty. The next byte sends out the
  // whole buffer, and the one after that waits for Close.
  for (size_t i = 0; i < kWriteBehind - 1; ++i) file.WriteByte(static_cast<uint8_t>(bytes[i]));
  EXPECT_EQ(ReadWholeFile(name), "");
  file.WriteByte(static_cast<uint8_t>(bytes[kWriteBehind - 1]));
  EXPECT_EQ(ReadWholeFile(name), bytes.substr(0, kWriteBehind));
  file.WriteByte(static_cast<uint8_t>(bytes[kWriteBehind]));
  file.Close();
  EXPECT_EQ(ReadWholeFile(name), bytes);

  // The ordinary end, a break and a runtime error; each leaves the writing code without reaching a
  // Close.
  const std::vector<std::function<void()>> ends = {
      [] { Halt(0); }, [] { BreakEnd(false); }, [] { RunError(5, "port"); }};
  for (const std::function<void()>& end : ends) {
    ByteFile ended;
    ended.Create(name, FindFile(name));
    EndOfRun seen = EndOf([&] {
      WritingInto(ended, [&] {
        ended.WriteByte('a');
        ended.WriteByte('b');
        end();
      });
    });
    // Two bytes are far from filling the buffer, and ended still exists here, so it is WritingInto
    // that wrote them and not a destructor.
    EXPECT_EQ(ReadWholeFile(name), "ab") << seen.code;
  }
}

// A write that fails at the end of the run stands only where the run had no
// failure of its own.
TEST_F(FilesTest, AFailedWriteAtTheEndStandsOnlyOverAnEndWithoutFailure) {
  struct Case {
    std::function<void()> end;
    int code;
  };
  for (const Case& c : {Case{[] { Halt(0); }, ENOSPC}, Case{[] { RunError(5, "port"); }, 5},
                        Case{[] { BreakEnd(false); }, kExitBreak}}) {
    TextFile file;
    // /dev/full opens like any file but fails each write with ENOSPC, so the error comes only when
    // the buffer is put out at the run's end. Halt(0) then turns into ENOSPC, while error 5 and
    // the break keep their own codes.
    file.Create("/dev/full", FindFile("/dev/full"));
    EXPECT_EQ(EndOf([&] {
                WritingInto(file, [&] {
                  file.WriteText(":00000001FF");
                  file.WriteLineEnd();
                  c.end();
                });
              }).code,
              c.code);
  }
}

TEST_F(FilesTest, CreateTruncates) {
  const std::string name = dir.File("old.bin");
  WriteWholeFile(name, "old contents");
  ByteFile file;
  file.Create(name, FindFile(name));
  // Asked before anything is written, so it is Create that emptied the file. Without that, the one
  // byte below would leave "xld contents".
  EXPECT_EQ(file.Size(), 0);
  file.WriteByte('x');
  file.Close();
  EXPECT_EQ(ReadWholeFile(name), "x");
}

TEST_F(FilesTest, ReadPastTheEndIsError100) {
  const std::string name = dir.File("short.bin");
  WriteWholeFile(name, "ab");
  ByteFile file;
  file.OpenForReading(name);
  EXPECT_EQ(file.ReadByte(), 'a');
  EXPECT_EQ(file.ReadByte(), 'b');
  // The third read of a two-byte file ends the run; it does not return a value that could pass for
  // data.
  EXPECT_EQ(EndOf([&] { file.ReadByte(); }).code, kExitReadPastEnd);
  EXPECT_NE(screen.output.find("Runtime error 100 at "), std::string::npos) << screen.output;
}

TEST_F(FilesTest, UncheckedOpenOfAMissingFileGivesFalseSilently) {
  ByteFile file;
  // Starts as true, so that false can only have come from the call. kNoEnd says that the run went
  // on.
  bool opened = true;
  EXPECT_EQ(EndOf([&] { opened = file.OpenForReading(dir.File("missing"), false); }).code, kNoEnd);
  EXPECT_FALSE(opened);
  EXPECT_EQ(screen.output, "");
}

// Unless told otherwise, an operation that fails ends the run with the errno as its code. Each
// action makes its own file object, so no row depends on another.
TEST_F(FilesTest, FailedOperationsEndWithTheOsErrorNumber) {
  const std::string missing = dir.File("missing");
  struct Failure {
    const char* what;
    std::function<void()> action;
    int code;
  };
  std::vector<Failure> failures = {
      {"open missing byte file", [&] { ByteFile().OpenForReading(missing); }, ENOENT},
      {"open missing text file", [&] { TextFile().OpenForReading(missing, FindFile(missing)); }, ENOENT},
      {"create in missing directory", [&] { ByteFile().Create(missing + "/x", FindFile(missing + "/x")); }, ENOENT},
      {"create a directory", [&] { TextFile().Create(dir.path(), FindFile(dir.path())); }, EISDIR},
      {"open a directory", [&] { ByteFile().OpenForReading(dir.path()); }, EISDIR},
      {"byte to a full disk",
       [] {
         ByteFile file;
         file.Create("/dev/full", FindFile("/dev/full"));
         file.WriteByte(1);
         // The byte is still in the buffer until here; the failing write happens in Close, which
         // must report it and not drop it.
         file.Close();
       },
       ENOSPC},
      {"line to a full disk",
       [] {
         TextFile file;
         file.Create("/dev/full", FindFile("/dev/full"));
         file.WriteText(":00000001FF");
         file.WriteLineEnd();
         file.Close();
       },
       ENOSPC},
      {"unfinished line to a full disk at close",
       [] {
         TextFile file;
         file.Create("/dev/full", FindFile("/dev/full"));
         file.WriteText("S9030000FC");
         file.Close();
       },
       ENOSPC},
  };
  for (const Failure& failure : failures) {
    EXPECT_EQ(EndOf(failure.action).code, failure.code) << failure.what;
  }
}

TEST_F(FilesTest, NameLongerThan255CharactersIsKeptWhole) {
  std::string name = dir.path();
  for (int i = 0; i < 3; ++i) {
    name += "/" + std::string(100, static_cast<char>('a' + i));
    // Made one level at a time, since mkdir creates only the last part of a path. Each part has
    // 100 characters, within the limit for a single name, while the whole path passes 255.
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
  }
  name += "/image.bin";
  ASSERT_GT(name.size(), 255u);

  ByteFile file;
  file.Create(name, FindFile(name));
  file.WriteByte('z');
  file.Close();
  EXPECT_TRUE(FileExists(name));
  ASSERT_TRUE(file.OpenForReading(name));
  EXPECT_EQ(file.ReadByte(), 'z');
}

TEST_F(FilesTest, ExistenceDoesNotDependOnReadPermission) {
  const std::string name = dir.File("locked.bin");
  WriteWholeFile(name, "x");
  // With no permissions left the file cannot be opened by an ordinary user, but stat needs only
  // search permission on the directories above it.
  ASSERT_EQ(chmod(name.c_str(), 0), 0);
  EXPECT_TRUE(FileExists(name));
  EXPECT_FALSE(FileExists(dir.File("missing")));
  EXPECT_FALSE(FileExists(dir.File("missing/locked.bin")));
  EXPECT_FALSE(FileExists(name + "/x"));  // a file used as a directory
  EXPECT_FALSE(FileExists(dir.path()));   // a directory is no file
  EXPECT_FALSE(FileExists(""));
}

// The job's file is held from the existence test on, and let go when the
// next run starts.
TEST_F(FilesTest, TheJobsFileIsHeldFromTheTestUntilTheNextRunStarts) {
  const std::string name = dir.File("image.bin");
  WriteWholeFile(name, "first");
  // Keeps what it found for the whole run; JobFileFound gives it back. The inode compared below
  // shows that it is the same file a separate stat sees.
  FindJobFile(name);
  struct stat status = {};
  ASSERT_EQ(stat(name.c_str(), &status), 0);
  EXPECT_TRUE(JobFileFound().file.Held());
  EXPECT_EQ(JobFileFound().inode, static_cast<uint64_t>(status.st_ino));
  ByteFile file;
  file.OpenForReading(name, JobFileFound());
  EXPECT_EQ(file.Size(), 5);
  file.Close();
  // Starting the next run must let go of the directory as well as the file, or descriptors would
  // pile up from run to run.
  ResetRuntimeFor({screen});
  EXPECT_FALSE(JobFileFound().exists);
  EXPECT_FALSE(JobFileFound().file.Held());
  EXPECT_FALSE(JobFileFound().directory.Held());
}

// Only ENOENT and ENOTDIR say that the file is missing; a name the kernel
// cannot resolve ends the run with its number and the name on stderr.
TEST_F(FilesTest, AnExistenceTestThatFailsEndsTheRun) {
  const std::string loop = dir.File("loop.bin");
  // A link to itself can never be resolved, which gives ELOOP. The 300 letters below pass the 255
  // allowed for one name and give ENAMETOOLONG.
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  const std::string tooLong = dir.File(std::string(300, 'n'));
  for (auto [name, error] : {std::pair{loop, ELOOP}, std::pair{tooLong, ENAMETOOLONG}}) {
    EndOfRun end = EndOf([&] { FileExists(name); });
    EXPECT_EQ(end.code, error) << name;
    EXPECT_NE(end.errors.find(name + ": stat: "), std::string::npos) << end.errors;
  }
}

// A regular file is left to its reader; a pipe or a device is read to its
// end or to the limit, whichever comes first.
TEST_F(FilesTest, AFileWithoutSizeIsReadUpToTheLimit) {
  const std::string regular = dir.File("image.bin");
  WriteWholeFile(regular, "abc");
  // No value means that the file was not read here, which differs from an empty vector.
  EXPECT_FALSE(ReadUnsizedFile(regular, FindFile(regular), 10).has_value());
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "abc", 3), 3);
  // The reader sees the pipe's end only once the writing end is closed; left open, a read past the
  // three bytes would wait forever. The reading end must stay open until the call is done, as its
  // number is the name.
  close(ends[1]);
  const std::string pipeName = "/dev/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(ReadUnsizedFile(pipeName, FindFile(pipeName), 10),
            (std::vector<uint8_t>{'a', 'b', 'c'}));
  close(ends[0]);
  // This device never ends, so only the limit stops the reading. The 70000 bytes are more than 64
  // KB.
  EXPECT_EQ(ReadUnsizedFile("/dev/zero", FindFile("/dev/zero"), 70000),
            std::vector<uint8_t>(70000, 0));
}

// Reads by asking AtEnd before each line, as a caller must, then checks that one more ReadLine
// ends the run with error 100. Every row of the tables below thus tests the end too.
std::vector<std::string> ReadAllLines(const std::string& name) {
  TextFile file;
  file.OpenForReading(name, FindFile(name));
  std::vector<std::string> lines;
  while (!file.AtEnd()) lines.push_back(file.ReadLine());
  EXPECT_EQ(EndOf([&] { file.ReadLine(); }).code, kExitReadPastEnd);
  file.Close();
  return lines;
}

struct TextCase {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;
};

// The case's name in test listings, not its bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// Inherits the directory and fake screen from FilesTest and adds the row as parameter; the three
// suites below share its one test.
class TextReadingTest : public FilesTest, public testing::WithParamInterface<TextCase> {};

TEST_P(TextReadingTest, GivesTheLines) {
  const std::string name = dir.File("records.hex");
  WriteWholeFile(name, GetParam().contents);
  EXPECT_EQ(ReadAllLines(name), GetParam().lines);
}

const std::string kLong(300, 'L');
// The length is given because a literal alone would stop at its first NUL and leave just "a".
const std::string kNuls("a\0b\0", 4);

// CR, LF and CR LF each end one line, but LF CR counts as two ends with an empty line between
// them. A line end at the very end of the file opens no further line, and a last line without one
// still counts.
INSTANTIATE_TEST_SUITE_P(LineEnds, TextReadingTest, testing::Values(
    TextCase{"Empty", "", {}},
    TextCase{"Lf", "one\ntwo\n", {"one", "two"}},
    TextCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
    TextCase{"Cr", "one\rtwo\r", {"one", "two"}},
    TextCase{"Mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
    TextCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
    TextCase{"EmptyLines", "\r\n\r\n", {"", ""}},
    TextCase{"NoLastLineEnd", "last", {"last"}},
    TextCase{"NulBytesKept", kNuls + "\r\n", {kNuls}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The byte 1Ah ends the text wherever it stands. What precedes it on its line is still given, as
// "tw" is, and nothing behind it is read, not even the LF that would complete a CR.
INSTANTIATE_TEST_SUITE_P(EndMark, TextReadingTest, testing::Values(
    TextCase{"OnlyMark", "\x1a", {}},
    TextCase{"AfterLastLine", "one\r\n\x1a", {"one"}},
    TextCase{"InsideALine", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
    TextCase{"AfterCr", "one\r\x1a\ntwo", {"one"}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A line keeps its first 255 characters. The other 45 of kLong are skipped up to the line end and
// must not turn up as a line of their own before "next".
INSTANTIATE_TEST_SUITE_P(LongLines, TextReadingTest, testing::Values(
    TextCase{"RestSkipped", kLong + "\r\nnext\r\n", {kLong.substr(0, 255), "next"}},
    TextCase{"Exactly255", std::string(255, 'x') + "\n", {std::string(255, 'x')}},
    TextCase{"LongLastLine", kLong, {kLong.substr(0, 255)}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A CR LF split by the read buffer's edge is still one line end.
TEST_F(FilesTest, CrLfAcrossTheReadBufferIsOneLineEnd) {
  // Has to match the reader's buffer size: with another size the test would still pass, but the CR
  // LF would no longer be split.
  const size_t kChunk = 64 * 1024;
  std::string contents;
  std::vector<std::string> lines;
  const std::string line(99, 'a');
  while (contents.size() + 100 < kChunk) {
    contents += line + "\n";
    lines.push_back(line);
  }
  // Fills up to the last byte before the edge: 655 lines of 100 bytes make 65500, then 35 letters,
  // so the CR is byte 65535 and the LF is byte 65536, the first of the next buffer.
  std::string rest(kChunk - 1 - contents.size(), 'b');
  contents += rest + "\r\nc";
  lines.push_back(rest);
  lines.push_back("c");
  ASSERT_EQ(contents[kChunk - 1], '\r');

  const std::string name = dir.File("big.hex");
  WriteWholeFile(name, contents);
  EXPECT_EQ(ReadAllLines(name), lines);
}

// Whole lines reach the file once a buffer's worth is written, and at an end
// of the run; Close writes an unfinished last line too.
TEST_F(FilesTest, LinesReachTheFileByTheBufferfulAndAtEveryEnd) {
  const std::string name = dir.File("out.hex");
  const std::string line(41, 'x');  // with its line end, 100 of them pass the buffer
  TextFile file;
  file.Create(name, FindFile(name));
  std::string written;
  // Stops while one more line would reach the buffer's size, counting its two bytes of line end.
  // So the file is still empty after the loop, and the next line sends out everything at once.
  while (written.size() + line.size() + 2 < kWriteBehind) {
    file.WriteText(line);
    file.WriteLineEnd();
    written += line + "\r\n";
  }
  EXPECT_EQ(ReadWholeFile(name), "");
  file.WriteText(line);
  file.WriteLineEnd();
  written += line + "\r\n";
  EXPECT_EQ(ReadWholeFile(name), written);
  EXPECT_EQ(EndOf([&] {
              WritingInto(file, [&] {
                file.WriteText(":02000000AB");
                file.WriteLineEnd();
                file.WriteText("unfinished");
                Halt(0);
              });
            }).code,
            0);
  // At the run's end the finished line is written and the unfinished text is held back.
  EXPECT_EQ(ReadWholeFile(name), written + ":02000000AB\r\n");
  // EndOf has returned and the file is still open, so the text held back gets its line end here
  // and is written after all.
  file.WriteLineEnd();
  file.WriteText("tail");
  file.Close();
  EXPECT_EQ(ReadWholeFile(name), written + ":02000000AB\r\nunfinished\r\ntail");
}

}  // namespace
