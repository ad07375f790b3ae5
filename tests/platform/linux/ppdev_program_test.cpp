#include <gtest/gtest.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>

#include <signal.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/ppdev_port.h"
#include "platform/run/program_end.h"
#include "ppdev_program_fixture.h"
#include "support/verdict_lines.h"
#include "texts/exit_codes.h"

namespace {

TEST_F(PpdevProgramTest, ABurnAndAReadOfTheBurntCellsGoThroughPpdevAndLetThePortGo) {
  const std::string image("\x12\x34\x00\xFF\xA5\x5A\x0F\xF0", 8);
  WriteWholeFile(dir.File("image.bin"), image);

  Run burn = RunKelvaro({"1", "3", "B", "@image.bin", "100"});
  ASSERT_EQ(burn.code, 0) << output << burn.errors;
  for (size_t i = 0; i < image.size(); ++i)
    EXPECT_EQ(eprom.Read(static_cast<uint16_t>(100 + i)), static_cast<uint8_t>(image[i])) << i;
  EXPECT_EQ(FirstCalls(9), (std::vector<std::string>{
                               "read /proc/sys/dev/parport/parport0/base-addr",
                               "read /proc/sys/dev/parport/parport1/base-addr",
                               "read /proc/sys/dev/parport/parport2/base-addr",
                               "open /dev/parport0 = 3",
                               "read /proc/sys/dev/parport/parport0/devices/active",  // none
                               "ioctl 3 PPEXCL",
                               "ioctl 3 PPCLAIM",
                               "ioctl 3 PPDATADIR 00h",
                               "ioctl 3 PPWCONTROL 00h",  // the attach's 10h
                           }));
  EXPECT_EQ(kernel.calls.back(), "close 3");
  EXPECT_TRUE(kernel.AllLetGo());

  kernel.calls.clear();
  Run read = RunKelvaro({"1", "3", "L", "@copy.bin", "100", "8"});
  ASSERT_EQ(read.code, 0) << output << read.errors;
  EXPECT_EQ(ReadWholeFile(dir.File("copy.bin")), image);
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevProgramTest, WithoutPpdevButAsRootTheSameJobsGoByDirectPortAccess) {
  kernel.model.ppdevLoaded = false;
  kernel.model.capabilities = kRawIoGranted;
  WriteWholeFile(dir.File("image.bin"), "\x01\x80\x7E");

  ASSERT_EQ(RunKelvaro({"1", "3", "B", "@image.bin", "2000"}).code, 0) << output;
  kernel.model.capabilities = kRawIoGranted;  // a new process of root's: the first gave it up
  ASSERT_EQ(RunKelvaro({"1", "3", "L", "@copy.bin", "2000", "3"}).code, 0) << output;
  EXPECT_EQ(ReadWholeFile(dir.File("copy.bin")), "\x01\x80\x7E");
  EXPECT_TRUE(kernel.CallsWith("ioctl").empty());
  EXPECT_EQ(kernel.CallsWith("outb 037Ah").front(), "outb 037Ah 10h");  // bit 4 as written
  EXPECT_EQ(kernel.calls.back(), "ioperm 0378h 3 off");
  EXPECT_TRUE(kernel.AllLetGo());
}

// And the card, asked after the job, does not answer.
TEST_F(PpdevProgramTest, WithNoBoxOnThePortEveryCellReadsFFh) {
  kernel.status = [] { return uint8_t{0x7F}; };
  Run read = RunKelvaro({"1", "3", "L", "@empty.bin", "0", "16"});
  EXPECT_EQ(read.code, kExitNoCardAnswers) << output << read.errors;
  EXPECT_EQ(ReadWholeFile(dir.File("empty.bin")), std::string(16, '\xFF'));
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevProgramTest, ARuntimeErrorInTheJobStillLetsThePortGo) {
  Run read = RunKelvaro({"1", "3", "L", "/dev/full", "0", "16"}, "j\n\n");
  EXPECT_EQ(read.code, ENOSPC) << output;
  EXPECT_FALSE(kernel.CallsWith("PPRSTATUS").empty());  // the port was in use
  EXPECT_EQ(kernel.calls.back(), "close 3");
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevProgramTest, ABreakDuringTheJobEndsWithItsCodeAndLetsThePortGo) {
  int statusReads = 0;
  kernel.status = [&] {
    if (++statusReads == 40) raise(SIGINT);  // the handler only notes it
    return connector.Read(PrinterPort::kStatusRegister);
  };
  Run read = RunKelvaro({"1", "3", "L", "@part.bin", "0", "2048"});
  EXPECT_EQ(read.code, kExitBreak);
  EXPECT_NE(output.find("^C"), std::string::npos);
  EXPECT_LT(statusReads, 2 * 2048);
  EXPECT_TRUE(kernel.AllLetGo());
}

// The port fails in the middle of a job, and again at the exit's status
// step: one report, one reason, the first failure's number.
TEST_F(PpdevProgramTest, APortFailingInTheMiddleOfAJobIsReportedOnce) {
  int statusReads = 0;
  kernel.status = [&] {
    if (++statusReads == 40) kernel.model.requestErrors[PPRSTATUS] = EIO;  // from the next on
    return connector.Read(PrinterPort::kStatusRegister);
  };
  Run read = RunKelvaro({"1", "3", "L", "@part.bin", "0", "2048"});
  EXPECT_EQ(read.code, EIO);
  size_t report = output.find("Runtime error 005");
  EXPECT_NE(report, std::string::npos) << output;
  EXPECT_EQ(output.find("Runtime error", report + 1), std::string::npos) << output;
  EXPECT_EQ(BesideTheVerdict(read.errors), "kelvaro: cannot read the printer port /dev/parport0: " +
                             std::string(std::strerror(EIO)) + "\n");
  // 40 good reads, the failed one, and the exit's, which failed again.
  EXPECT_EQ(kernel.CallsWith("PPRSTATUS").size(), 42u);
  EXPECT_TRUE(kernel.AllLetGo());
}

// Unplugged while its status still reads as the box gives it: the look for
// the device, every quarter second, ends the run; the cells before stay.
TEST_F(PpdevProgramTest, APortThatWentAwayIsNoticedByItsMissingDevice) {
  int statusReads = 0;
  kernel.status = [&] {
    if (++statusReads == 40) {
      kernel.model.ppdevLoaded = false;
      kernel.model.fileErrors[ParportBaseFile(0)] = ENOENT;
      kernel.now += kPresenceLookNanoseconds;
    }
    return connector.Read(PrinterPort::kStatusRegister);
  };
  Run read = RunKelvaro({"1", "3", "L", "@part.bin", "0", "2048"});
  EXPECT_EQ(read.code, ENODEV) << output;
  EXPECT_EQ(BesideTheVerdict(read.errors),
            "kelvaro: printer port 1 went away: /dev/parport0 and its /proc entry are gone (its "
            "adapter unplugged, or its driver unloaded): No such device\n");
  EXPECT_EQ(statusReads, 41);  // and the exit's, which ends nothing more
  EXPECT_EQ(ReadWholeFile(dir.File("part.bin")), std::string(17, '\xFF'));
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevProgramTest, APortThatCannotBeOpenedEndsBeforeAnythingReachesTheBox) {
  kernel.model.openErrors[0] = EACCES;
  Run read = RunKelvaro({"1", "3", "L", "@out.bin", "0", "16"});
  EXPECT_EQ(read.code, EACCES);
  // One report and one try: the exit chain's last port accesses do not open it again.
  size_t report = output.find("Runtime error 013");
  EXPECT_NE(report, std::string::npos) << output;
  EXPECT_EQ(output.find("Runtime error", report + 1), std::string::npos) << output;
  size_t advice = read.errors.find("join group lp");
  EXPECT_NE(advice, std::string::npos) << read.errors;
  EXPECT_EQ(read.errors.find("kelvaro:", 1), std::string::npos) << read.errors;
  EXPECT_EQ(kernel.CallsWith("open").size(), 1u);
  EXPECT_TRUE(kernel.CallsWith("ioctl").empty());
  EXPECT_TRUE(kernel.AllLetGo());
}

TEST_F(PpdevProgramTest, APortTheMachineDoesNotHaveIsRefusedWithoutOpeningAnything) {
  RunKelvaro({"2", "3", "L", "@out.bin", "0", "16"});
  EXPECT_NE(output.find("Druckerport nicht vorhanden."), std::string::npos) << output;
  EXPECT_TRUE(kernel.CallsWith("open").empty());
}

}  // namespace
