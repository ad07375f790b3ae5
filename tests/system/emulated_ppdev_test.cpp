// Whole runs of the real kelvaro on the emulated kernel printer-port device:
// the same jobs as on kelvaro-sim, the ways the port cannot be had, and that
// every end gives the port back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "dialogue_lines.h"
#include "emulated_port.h"
#include "now_ms.h"
#include "run_in_pty.h"
#include "sim_run.h"
#include "verdict_lines.h"

namespace {

// The requests a ppdev port makes for the program's accesses to port 378h in
// a kelvaro-sim trace: control writes carry the four line bits, a control
// read is answered from the program's own copy once it has written one, and
// a status write cannot reach the port.
std::vector<std::string> PpdevRequestsFor(const std::string& trace) {
  std::vector<std::string> requests;
  std::istringstream lines(trace);
  bool controlWritten = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string time, direction, address, value;
    words >> time >> direction >> address >> value;
    bool out = direction == "out";
    if (address == "0378") requests.push_back((out ? "PPWDATA " : "PPRDATA ") + value);
    if (address == "0379" && !out) requests.push_back("PPRSTATUS " + value);
    if (address == "037A" && out) {
      char lines[3];
      std::snprintf(lines, sizeof lines, "%02X", std::stoi(value, nullptr, 16) & 0x0F);
      requests.push_back(std::string("PPWCONTROL ") + lines);
      controlWritten = true;
    }
    if (address == "037A" && !out && !controlWritten) requests.push_back("PPRCONTROL " + value);
  }
  return requests;
}

// The log's requests that reach the port's registers, without their result.
std::vector<std::string> RegisterRequests(const std::vector<std::string>& log) {
  const std::set<std::string> registers = {"PPWDATA", "PPRDATA", "PPRSTATUS", "PPWCONTROL",
                                           "PPRCONTROL"};
  std::vector<std::string> requests;
  for (const std::string& line : log) {
    if (!registers.count(line.substr(0, line.find(' ')))) continue;
    EXPECT_TRUE(line.ends_with(" ok")) << line;
    requests.push_back(line.substr(0, line.rfind(' ')));
  }
  return requests;
}

// Whether the lines stand in the log in this order, others between them allowed.
bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& lines) {
  size_t next = 0;
  for (const std::string& line : log)
    if (next < lines.size() && line == lines[next]) ++next;
  return next == lines.size();
}

// stderr without the line that names stretched programming pulses: it tells
// of the real time a run took, which a loaded machine stretches.
std::string WithoutPulseVerdict(const std::string& errors) {
  std::string kept;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);)
    if (!std::regex_search(line, std::regex("^kelvaro: [0-9]+ programming pulses? lasted ")))
      kept += line + "\n";
  return kept;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Waits (up to 20 s) until the file holds the text.
void AwaitInFile(const std::string& file, const std::string& text) {
  for (long long end = NowMs() + 20000; NowMs() < end;) {
    if (ReadWholeFile(file).find(text) != std::string::npos) return;
    timespec pause{0, 5000000};
    nanosleep(&pause, nullptr);
  }
  ADD_FAILURE() << "the log never showed " << text;
}

class EmulatedPpdevTest : public ::testing::Test {
 protected:
  TempDir dir;  // first: the names below are made from it
  std::string chip = dir.File("chip.bin");
  std::string log = dir.File("log.txt");
  std::string out = dir.File("out.bin");

  EmulatedPort Port(const std::string& scenario = "", std::vector<std::string> workbench = {}) {
    workbench.insert(workbench.begin(), {"--chip", chip});
    return {scenario, workbench, log};
  }
};

// The same job on kelvaro-sim and on the real program, each in a directory of
// its own with the same files.
struct Job {
  std::string name;
  std::vector<std::string> arguments;
  std::string burnFile;  // "" for a read
  std::string burnBytes;
};

class SameAsSimTest : public EmulatedPpdevTest, public ::testing::WithParamInterface<Job> {};

TEST_P(SameAsSimTest, GivesTheSameFileChipScreenAndPortAccesses) {
  const Job& job = GetParam();
  std::string sim = dir.File("sim"), real = dir.File("real");
  for (const std::string& place : {sim, real}) {
    ASSERT_EQ(mkdir(place.c_str(), 0755), 0);
    if (job.burnFile.empty()) {
      WriteWholeFile(place + "/chip.bin", Pattern(65536, 7));
    } else {
      WriteWholeFile(place + "/" + job.burnFile, job.burnBytes);
    }
  }
  std::vector<std::string> simCommand = {"--chip", "chip.bin", "--trace", "trace.txt", "--"};
  simCommand.insert(simCommand.end(), job.arguments.begin(), job.arguments.end());
  ProgramRun onSim = RunWithPipes(Sim(simCommand), "\n", {}, sim);
  ProgramRun onReal = RunWithPipes(
      RealOnEmulatedPort({"", {"--chip", "chip.bin"}, real + "/log.txt"}, job.arguments), "\n", {},
      real);

  ASSERT_EQ(onSim.exitCode, 0) << onSim.output << onSim.errors;
  EXPECT_EQ(onReal.exitCode, 0) << onReal.errors;
  EXPECT_EQ(onReal.output, onSim.output);
  EXPECT_EQ(WithoutPulseVerdict(onReal.errors), onSim.errors);
  std::string file = job.burnFile.empty() ? job.arguments[3] : "chip.bin";
  EXPECT_EQ(ReadWholeFile(real + "/" + file), ReadWholeFile(sim + "/" + file)) << file;
  if (!job.burnFile.empty()) {
    EXPECT_NE(ReadWholeFile(real + "/chip.bin"), Erased(65536));
  }
  std::vector<std::string> requests = LogLines(real + "/log.txt");
  EXPECT_EQ(Joined(RegisterRequests(requests)),
            Joined(PpdevRequestsFor(ReadWholeFile(sim + "/trace.txt"))));
  EXPECT_EQ(DeviceLeftBehind(requests), "");
}

std::string IntelFile() {
  std::string bytes = Pattern(48, 3);
  std::vector<uint8_t> low(bytes.begin(), bytes.begin() + 32), high(bytes.begin() + 32, bytes.end());
  return Record(Intel, 0x100, low) + Record(Intel, 0x7F0, high) + Line(EndRecord(Intel));
}

void PrintTo(const Job& job, std::ostream* out) { *out << job.name; }

INSTANTIATE_TEST_SUITE_P(
    Jobs, SameAsSimTest,
    ::testing::Values(Job{"BinaryRead", {"1", "0", "L", "out.bin", "100", "300"}, "", ""},
                      Job{"IntelRead", {"1", "0", "L", "out.hex", "$1000", "200", "1"}, "", ""},
                      Job{"BinaryBurn", {"1", "0", "B", "image.bin", "$20", "1"}, "image.bin",
                          Pattern(40, 5)},
                      Job{"IntelBurn", {"1", "0", "B", "IMAGE.HEX", "1"}, "IMAGE.HEX", IntelFile()}),
    [](const auto& info) { return info.param.name; });

// How a run ends when the port is not to be had, or fails, or is shared.
struct PortCase {
  std::string name;
  std::string scenario;
  int code;
  std::string report;         // a row of the screen, "" when the job completes
  std::string stderrLine;     // the one line on stderr, "" for none
  std::vector<std::string> requests;  // in this order in the log
};

class PortCaseTest : public EmulatedPpdevTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortCaseTest, EndsWithItsReportAndLeavesNothingClaimedOrOpen) {
  const PortCase& row = GetParam();
  WriteWholeFile(chip, Pattern(65536));
  ProgramRun run = RunWithPipes(RealOnEmulatedPort(Port(row.scenario), {"1", "0", "L", out, "0", "64"}),
                                "\n");
  std::vector<std::string> requests = LogLines(log);
  EXPECT_EQ(run.exitCode, row.code) << run.errors;
  ScreenModel screen = Seen(run);
  if (row.report.empty()) {
    EXPECT_EQ(screen.Row(RowWith(screen, "Lese")), "Lese Speicherzelle 63, fertig.");
    EXPECT_EQ(ReadWholeFile(out), Pattern(65536).substr(0, 64));
  } else {
    // One report, the first failure's.
    if (row.report.starts_with("Runtime error")) {
      EXPECT_EQ(Count(run.output, "Runtime error"), 1u);
    }
    int row_at = RowWith(screen, row.report.substr(0, 13));
    EXPECT_EQ(screen.Row(row_at).substr(0, row.report.size()), row.report) << Joined(screen.Rows());
  }
  EXPECT_EQ(BesideTheVerdict(run.errors), row.stderrLine.empty() ? "" : row.stderrLine + "\n");
  EXPECT_TRUE(InOrder(requests, row.requests)) << Joined(requests);
  EXPECT_EQ(DeviceLeftBehind(requests), "");
}

const std::vector<std::string> kSharedAfterRefusal = {"open /dev/parport0 ok", "PPEXCL ok",
                                                      "PPCLAIM ENXIO", "devices parport0 active lp ok",
                                                      "close ok", "open /dev/parport0 ok", "PPCLAIM ok"};
const std::string kWaitNote =
    "kelvaro: another program holds /dev/parport0; kelvaro waits until it lets go (Ctrl-C ends "
    "the wait)";
// The shared claim names who the kernel lists for the port.
const std::string kSharedNote =
    "kelvaro: /dev/parport0 is shared with lp (the printer driver), registered for the port: a "
    "program that waits for the port meanwhile can stall the job; unloading lp (sudo modprobe -r "
    "lp) gives the port to kelvaro alone";
const std::string kSharedWithAProgramNote =
    "kelvaro: /dev/parport0 is shared with ppdev0 (another program on /dev/parport0), registered "
    "for the port: a program that waits for the port meanwhile can stall the job; ending that "
    "program gives the port to kelvaro alone";
const std::string kGoneNote =
    "kelvaro: printer port 1 went away: /dev/parport0 and its /proc entry are gone (its adapter "
    "unplugged, or its driver unloaded): No such device";

void PrintTo(const PortCase& row, std::ostream* out) { *out << row.name; }

INSTANTIATE_TEST_SUITE_P(
    Scenarios, PortCaseTest,
    ::testing::Values(
        PortCase{"NoDevice", "no-device", 2, "Runtime error 002 at",
                 "kelvaro: cannot open /dev/parport0 (load the ppdev module: sudo modprobe ppdev): "
                 "No such file or directory",
                 {"open /dev/parport0 ENOENT", "ioperm 0378 3 on EPERM"}},
        PortCase{"NoPermission", "no-permission", 13, "Runtime error 013 at",
                 "kelvaro: cannot open /dev/parport0 (join group lp: sudo usermod -a -G lp USER, then "
                 "log in again): Permission denied",
                 {"open /dev/parport0 EACCES"}},
        PortCase{"NoEntry", "no-entry", 1, "Druckerport nicht vorhanden.",
                 "kelvaro: refused: no printer port 1: /proc/sys/dev/parport is missing (No such file "
                 "or directory): the kernel's parport driver is not loaded; sudo modprobe parport_pc "
                 "loads the driver; nothing was done",
                 {"base-addr parport0 ENOENT"}},
        PortCase{"NoPort", "no-port", 1, "Druckerport nicht vorhanden.",
                 "kelvaro: refused: no printer port 1: /proc/sys/dev/parport/parport0 is missing (No "
                 "such file or directory): the kernel has no such port; sudo modprobe parport_pc loads "
                 "the driver; nothing was done",
                 {"base-addr parport0 ENOENT"}},
        PortCase{"NoAddressThroughPpdev", "no-address", 0, "", "",
                 {"base-addr parport0 ok", "open /dev/parport0 ok", "PPCLAIM ok"}},
        PortCase{"HeldExclusively", "held-exclusively", 6, "Runtime error 006 at",
                 "kelvaro: cannot claim /dev/parport0 (another program holds it for itself: end "
                 "that program): No such device or address",
                 {"PPEXCL ok", "PPCLAIM ENXIO", "close ok", "open /dev/parport0 ok",
                  "PPCLAIM ENXIO", "close ok"}},
        PortCase{"PrinterDriverBeside", "printer-driver", 0, "", kSharedNote, kSharedAfterRefusal},
        // The wait is outside the kernel: the claim comes once the holder has let go.
        PortCase{"ClaimBlocksAWhile", "claim-blocks:1500", 0, "", kWaitNote + "\n" + kSharedWithAProgramNote,
                 {"open /dev/parport0 ok", "devices/active parport0 ppdev0 ok",
                  "devices/active parport0 none ok", "PPEXCL ok", "PPCLAIM ENXIO",
                  "devices parport0 active ppdev0 ok", "close ok", "open /dev/parport0 ok",
                  "PPCLAIM ok"}},
        // A holder that came in between the look and the claim: the claim is
        // woken soon, and the wait goes on outside.
        PortCase{"ClaimRace", "claim-race:300", 0, "", kSharedWithAProgramNote,
                 {"devices/active parport0 none ok", "PPEXCL ok", "PPCLAIM ENXIO", "close ok",
                  "open /dev/parport0 ok", "PPCLAIM blocks", "PPCLAIM EINTR", "close ok",
                  "open /dev/parport0 ok", "devices/active parport0 ppdev0 ok",
                  "devices/active parport0 none ok", "PPCLAIM ok"}},
        PortCase{"IoErrorInTheJob", "io-error:900", 5, "Runtime error 005 at",
                 "kelvaro: cannot write the printer port /dev/parport0: Input/output error",
                 {"PPCLAIM ok", "PPWCONTROL 00 EIO", "PPRELEASE ok", "close ok"}},
        // Dead operations: nothing fails, the status reads 0, and the port is gone.
        PortCase{"PortRemovedInTheJob", "removed:900", ENODEV, "Runtime error 019 at", kGoneNote,
                 {"PPCLAIM ok", "port removed", "PPRSTATUS 00 ok", "PPRELEASE ok", "close ok"}},
        // The wait ends as the holder's entry goes (well after the note, a
        // second in); the port registers no new device, and its node is gone.
        PortCase{"PortRemovedWhileHeld", "removed-while-held:2000", ENODEV, "Runtime error 019 at",
                 kWaitNote + "\n" + kGoneNote,
                 {"open /dev/parport0 ok", "devices/active parport0 ppdev0 ok",
                  "devices/active parport0 ENOENT", "PPEXCL ok", "PPCLAIM ENXIO", "close ok",
                  "open /dev/parport0 ENOENT"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(EmulatedPpdevTest, AFailingOrRemovedPortInTheJobKeepsTheCellsReadBeforeIt) {
  struct Case {
    const char* scenario;
    int code;
  };
  for (const Case& c : {Case{"io-error:900", EIO}, Case{"removed:900", ENODEV}}) {
    SCOPED_TRACE(c.scenario);
    WriteWholeFile(chip, Pattern(65536));
    std::remove(out.c_str());
    ProgramRun run = RunWithPipes(RealOnEmulatedPort(Port(c.scenario), {"1", "0", "L", out, "0", "64"}),
                                  "\n");
    ASSERT_EQ(run.exitCode, c.code);
    ScreenModel screen = Seen(run);
    std::string progress = screen.Row(RowWith(screen, "Lese"));
    ASSERT_TRUE(progress.starts_with("Lese Speicherzelle ")) << progress;
    EXPECT_EQ(progress.find("fertig"), std::string::npos);
    // Every cell shown as read is in the file, none read from the dead port.
    std::string cells = ReadWholeFile(out);
    EXPECT_GT(cells.size(), 0u);
    EXPECT_EQ(cells, Pattern(65536).substr(0, cells.size()));
  }
}

// A burn on a port that went away would verify nothing: the run ends at the
// first read after it, and no failed verify is asked about.
TEST_F(EmulatedPpdevTest, ABurnOnARemovedPortEndsAtOnce) {
  std::string image = dir.File("image.bin");
  WriteWholeFile(image, Pattern(40, 5));
  ProgramRun run = RunWithPipes(RealOnEmulatedPort(Port("removed:900"), {"1", "0", "B", image, "0", "1"}),
                                "\n");
  EXPECT_EQ(run.exitCode, ENODEV);
  EXPECT_EQ(run.output.find("(W)iederholen"), std::string::npos);
  EXPECT_EQ(BesideTheVerdict(WithoutPulseVerdict(run.errors)), kGoneNote + "\n");
  EXPECT_EQ(DeviceLeftBehind(LogLines(log)), "");
}

// lp beside, and a second program whose claim waits during a burn: ppdev's
// one lock holds kelvaro's next request as long, in the middle of a pulse.
// The pulse is named at the end, and the job still completes.
TEST_F(EmulatedPpdevTest, APulseThatAWaitingProgramStretchedIsNamedAtTheEnd) {
  std::string image = dir.File("image.bin");
  WriteWholeFile(image, std::string(4, '\0'));
  std::vector<std::string> burn = {"1", "0", "B", image, "0", "20"};
  // Where the third cell's pulse ends: the mode word 90h's transfer, whose
  // register number goes out first (the first 90h is the start's read).
  ASSERT_EQ(RunWithPipes(RealOnEmulatedPort(Port("printer-driver"), burn), "\n").exitCode, 0);
  std::vector<std::string> requests = RegisterRequests(LogLines(log));
  size_t modeWords = 0, access = 0;
  for (size_t at = 0; at < requests.size() && access == 0; ++at)
    if (requests[at] == "PPWDATA 90" && ++modeWords == 4) access = at;  // 1-based: the one before
  ASSERT_GT(access, 0u);
  std::remove(log.c_str());
  WriteWholeFile(chip, Erased(65536));

  std::string scenario = "claim-waits:" + std::to_string(access) + ":400";
  ProgramRun run = RunWithPipes(RealOnEmulatedPort(Port(scenario), burn), "\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.output.find(", fertig."), std::string::npos);
  EXPECT_TRUE(InOrder(LogLines(log), {"PPCLAIM of another program waits", "PPWDATA 90 ok"}));
  std::vector<std::string> lines = Lines(BesideTheVerdict(run.errors));
  ASSERT_EQ(lines.size(), 2u) << run.errors;
  EXPECT_EQ(lines[0], kSharedNote);
  std::smatch named;
  ASSERT_TRUE(std::regex_search(lines[1], named, std::regex(" cell 2 ([0-9]+) ms of 20[,;]")))
      << lines[1];
  EXPECT_GE(std::stoi(named[1]), 400);
  EXPECT_TRUE(lines[1].starts_with("kelvaro: ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(
      "; likely cause: a program that waited for the shared port /dev/parport0 (ppdev holds "
      "every request meanwhile); unload lp (sudo modprobe -r lp) for a burn"))
      << lines[1];
}

// The pulse log: each pulse the card gave, its cell and its length in real
// time, never shorter than the time asked for it. The standard burn gives one
// of Zeit per cell; the intelligent one pulses of Zeit until the cell holds
// (a weak one takes three), then one of FACTOR times their sum.
TEST_F(EmulatedPpdevTest, ThePulseLogShowsEachPulsesCellAndItsLengthInRealTime) {
  struct Pulse {
    unsigned cell;
    unsigned long long microseconds;
  };
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<unsigned> cells;
    std::vector<unsigned> asked;  // ms
  };
  std::string image = dir.File("image.bin"), pulses = dir.File("pulses.txt");
  WriteWholeFile(image, std::string(3, '\0'));
  const Case cases[] = {
      {"standard", {"1", "0", "B", image, "$10", "2"}, {0x10, 0x11, 0x12}, {2, 2, 2}},
      {"intelligent",
       {"--intelligent=25,3", "1", "0", "B", image, "$20"},
       {0x20, 0x20, 0x21, 0x21, 0x21, 0x21, 0x22, 0x22},
       {1, 3, 1, 1, 1, 9, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(chip, Erased(65536));
    std::remove(pulses.c_str());
    EmulatedPort port = Port("", {"--weak", "$21:3"});
    port.pulses = pulses;
    ProgramRun run = RunWithPipes(RealOnEmulatedPort(port, c.arguments), "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<Pulse> seen;
    for (const std::string& line : LogLines(pulses)) {
      Pulse pulse{};
      char end = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "pulse %4x %llu%c", &pulse.cell, &pulse.microseconds, &end), 2)
          << line;
      seen.push_back(pulse);
    }
    ASSERT_EQ(seen.size(), c.cells.size());
    for (size_t at = 0; at < seen.size(); ++at) {
      SCOPED_TRACE(at);
      EXPECT_EQ(seen[at].cell, c.cells[at]);
      EXPECT_GE(seen[at].microseconds, 1000ull * c.asked[at]);
    }
  }
}

// Each end of a run on a terminal: the claim is released, the device closed,
// the terminal's modes are as before.
struct End {
  std::string name;
  std::vector<std::string> workbench;
  std::string cells;  // read that many cells from 0; "" burns two zero bytes
  std::vector<OperatorStep> steps;
  int code;
  std::string shown;  // what the screen shows of the end
};

class EndTest : public EmulatedPpdevTest, public ::testing::WithParamInterface<End> {};

TEST_P(EndTest, GivesThePortAndTheTerminalBack) {
  const End& end = GetParam();
  std::string image = dir.File("image.bin");
  WriteWholeFile(image, std::string(2, '\0'));
  std::vector<std::string> arguments = {"1", "0", "B", image, "0", "1"};
  if (!end.cells.empty()) arguments = {"1", "0", "L", out, "0", end.cells};
  TerminalRun run = RunInPty(RealOnEmulatedPort(Port("", end.workbench), arguments), end.steps);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, end.code);
  EXPECT_NE(run.output.find(end.shown), std::string::npos) << run.output;
  EXPECT_EQ(ModeDifferences(run.before, run.after), "");
  std::vector<std::string> requests = LogLines(log);
  EXPECT_TRUE(InOrder(requests, {"PPCLAIM ok", "PPRELEASE ok", "close ok"})) << Joined(requests);
  EXPECT_EQ(DeviceLeftBehind(requests), "");
}

void PrintTo(const End& end, std::ostream* out) { *out << end.name; }

INSTANTIATE_TEST_SUITE_P(
    Ends, EndTest,
    ::testing::Values(
        End{"Completed", {}, "16", {{kEnterLine, "\r"}}, 0, "15, fertig."},
        End{"Esc", {}, "65536", {{kEnterLine, "\r"}, {"Lese Speicherzelle", "\x1b"}}, 0,
            ", abgebrochen"},
        End{"AAtTheBurnErrorPrompt", {"--no-vpp"}, "", {{kEnterLine, "\r"}, {"(W)iederholen ?", "a"}},
            0, "(W)iederholen ?"},
        End{"CtrlC", {}, "65536", {{kEnterLine, "\r"}, {"Lese Speicherzelle", "\x03"}}, 255, "^C"},
        End{"Sigterm", {}, "65536", {{kEnterLine, "\r"}, {"Lese Speicherzelle", "", SIGTERM}}, 255,
            "^C"},
        // The signal of the claim's wake-up, sent by someone else: a break too.
        End{"Sigrtmin", {}, "65536", {{kEnterLine, "\r"}, {"Lese Speicherzelle", "", SIGRTMIN}}, 255,
            "^C"}),
    [](const auto& info) { return info.param.name; });

// On a terminal, where stderr shares the screen, a line that explains how the
// run ended comes after the console's last output, on a row of its own: no
// clear or screen write covers it.
TEST_F(EmulatedPpdevTest, HintsAndTheVerdictStandBelowTheScreensLastOutput) {
  struct Case {
    std::string scenario;
    std::string lastOutput;  // of the console
    std::string line;        // the start of the line below it
  };
  const Case cases[] = {
      {"no-entry", "Druckerport nicht vorhanden.",
       "kelvaro: refused: no printer port 1: /proc/sys/dev/parport is missing"},
      {"no-device", "Runtime error 002 at ", "kelvaro: cannot open /dev/parport0 (load the ppdev module: sudo modprobe ppdev)"},
      {"no-permission", "Runtime error 013 at ", "kelvaro: cannot open /dev/parport0 (join group lp: sudo usermod"},
      {"", ", fertig.", "kelvaro: read complete: 16 cells (0000h to 000Fh)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    std::remove(out.c_str());
    TerminalRun run = RunInPty(RealOnEmulatedPort(Port(c.scenario), {"1", "0", "L", out, "0", "16"}),
                               {{kEnterLine, "\r"}});
    ASSERT_FALSE(run.timedOut);
    size_t clear = run.output.rfind("\x1b[2J");
    size_t last = run.output.rfind(c.lastOutput);
    size_t line = run.output.find(c.line);
    ASSERT_NE(line, std::string::npos) << run.output;
    EXPECT_LT(clear, last) << run.output;
    EXPECT_LT(last, line) << run.output;
    EXPECT_EQ(run.output[line - 1], '\n') << run.output;
    EXPECT_TRUE(run.output.ends_with("\n")) << run.output;
  }
  // A note during the run, here the warning of a time taken modulo 256,
  // follows what the screen showed before it, the clear included.
  std::string image = dir.File("image.bin");
  WriteWholeFile(image, std::string(2, '\0'));
  TerminalRun run = RunInPty(RealOnEmulatedPort(Port(), {"1", "0", "B", image, "0", "300"}),
                             {{kEnterLine, "\r"}});
  ASSERT_FALSE(run.timedOut);
  size_t note = run.output.find("kelvaro: a time of 300 ms is taken modulo 256");
  ASSERT_NE(note, std::string::npos) << run.output;
  EXPECT_LT(run.output.find("\x1b[2J"), note) << run.output;
}

// A claim that waits for another program ends by a break: the program gives
// the device back and the terminal its modes. SIGRTMIN, the signal of the
// claim's own wake-up, is one when anyone else sends it.
TEST_F(EmulatedPpdevTest, ABreakEndsAClaimThatWaits) {
  for (int signal : {0, SIGTERM, SIGRTMIN}) {
    std::remove(log.c_str());
    // The screen shows nothing yet: the console writes it out at the first prompt.
    OperatorStep awaitClaim{"", signal == 0 ? "\x03" : "", signal,
                            [&] { AwaitInFile(log, "devices/active parport0 ppdev0"); }};
    TerminalRun run = RunInPty(RealOnEmulatedPort(Port("claim-blocks:0"), {"1", "0", "L", out, "0", "16"}),
                               {awaitClaim});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(ModeDifferences(run.before, run.after), "");
    std::vector<std::string> requests = LogLines(log);
    EXPECT_TRUE(InOrder(requests, {"devices/active parport0 ppdev0 ok", "close ok"}))
        << Joined(requests);
    EXPECT_EQ(Count(Joined(requests), "PPCLAIM"), 0u);  // the wait never entered the kernel
    EXPECT_EQ(DeviceLeftBehind(requests), "");
  }
}

}  // namespace
