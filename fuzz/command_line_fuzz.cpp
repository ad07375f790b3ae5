// A whole run of the program on the workbench, with fuzzed arguments and
// fuzzed keys, as a script with piped input would run it. Every run must end
// (the keys end, time is simulated) with a code the program gives for a
// reason, leave the interrupt line as it found it, and write no file but the
// one it names. A completed binary job must have moved every cell; a verify
// or a blank check must never give a programming pulse.
//
// Input: one byte of flags (bits 0-2: argument count; bit 3: the file named
// by argument 4 exists before the run, with the content that follows as two
// length bytes, low first, and the bytes; bit 4: no programming voltage),
// then the arguments, each ended by a NUL, then the keys. A read of more
// than kMostCellsRead cells is not run.
//
// The run's files go into a fresh directory of its own: the target works in
// it and argument 4 is cut down to a plain name. Pass libFuzzer absolute
// paths (corpus, -artifact_prefix), since the working directory changes.
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "front/program.h"
#include "jobs/cell_check.h"
#include "jobs/job_settings.h"
#include "platform/number.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/port_io.h"
#include "platform/run/break_signal.h"
#include "platform/run/ending_signals.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "records/record_writer.h"
#include "require.h"
#include "support/fake_devices.h"
#include "support/whole_file.h"
#include "texts/exit_codes.h"
#include "texts/screen_texts.h"
#include "workbench/workbench.h"

namespace {

struct FuzzedRun {
  std::vector<std::string> arguments;
  bool fileExists = false;
  std::string fileContent;
  bool programmingVoltage = true;
  std::string keys;
};

// Takes up to length bytes from the front of the input.
std::string_view Take(std::string_view& input, size_t length) {
  std::string_view taken = input.substr(0, length);
  input.remove_prefix(taken.size());
  return taken;
}

FuzzedRun Split(std::string_view input) {
  FuzzedRun run;
  if (input.empty()) return run;
  uint8_t flags = static_cast<uint8_t>(input.front());
  input.remove_prefix(1);
  run.fileExists = (flags & 0x08) != 0;
  run.programmingVoltage = (flags & 0x10) == 0;
  if (run.fileExists) {
    std::string_view length = Take(input, 2);
    size_t size = length.size() == 2 ? static_cast<uint8_t>(length[0]) +
                                           256u * static_cast<uint8_t>(length[1])
                                     : 0;
    run.fileContent = Take(input, size);
  }
  for (int n = flags & 0x07; n > 0 && !input.empty(); --n) {
    size_t end = input.find('\0');
    run.arguments.emplace_back(Take(input, end));
    Take(input, 1);
  }
  run.keys = input;
  return run;
}

// Every cell of a read takes the same path, 85 port accesses long: past a few
// hundred cells a longer read reaches no new branch and only costs time, so
// it is left out. The cap lies beyond the console's 4 KB flush.
constexpr int32_t kMostCellsRead = 512;

bool ReadsTooManyCells(const FuzzedRun& run) {
  const std::vector<std::string>& arguments = run.arguments;
  if (arguments.size() < 3 || arguments[2].empty()) return false;
  // A read's length is its sixth argument, a blank check's its fifth.
  size_t lengthAt = UpCase(arguments[2][0]) == 'L' ? 5 : UpCase(arguments[2][0]) == 'P' ? 4 : 0;
  if (lengthAt == 0 || arguments.size() <= lengthAt) return false;
  NumberResult length = NumberFromText(arguments[lengthAt]);
  return length.errorPosition == 0 && length.value > kMostCellsRead;
}

// Argument 4 names a file in the working directory, never anywhere else.
std::string PlainName(const std::string& name) {
  std::string plain = name.substr(name.rfind('/') + 1);
  if (plain.empty() || plain == "." || plain == "..") plain = "f";
  return plain;
}

// A plain array: it must outlive the exit handler that removes the directory.
char workDirectory[4096];

// Under TMPDIR, as mktemp(1) does: the runner removes what an abrupt end leaves.
void EnterWorkDirectory() {
  static bool entered = [] {
    const char* base = std::getenv("TMPDIR");
    std::snprintf(workDirectory, sizeof workDirectory, "%s/kelvaro-fuzz-XXXXXX",
                  base != nullptr && *base != '\0' ? base : "/tmp");
    if (mkdtemp(workDirectory) == nullptr || chdir(workDirectory) != 0) Fault();
    std::atexit([] { rmdir(workDirectory); });
    return true;
  }();
  (void)entered;
}

bool DirectoryIsEmpty() {
  DIR* directory = opendir(".");
  if (directory == nullptr) Fault();
  bool empty = true;
  while (dirent* entry = readdir(directory)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") empty = false;
  }
  closedir(directory);
  return empty;
}

// A signal belongs to whoever runs the fuzzer. The ones libFuzzer and the
// sanitizers handle (SIGALRM for -timeout, SIGINT, SIGTERM, SIGUSR1, SIGUSR2,
// SIGXFSZ, the crash signals) have their handlers in before the first input:
// the program leaves them alone, so that they reach libFuzzer in a run as
// between runs. What the program installs for the others (a crash handler
// passes on to libFuzzer's) is taken back after each run.
class SignalHandlers {
 public:
  SignalHandlers() {
    std::vector<int> handled;
    for (int number = 1; number < NSIG; ++number) {
      struct sigaction action = {};
      if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_DFL &&
          action.sa_handler != SIG_IGN)
        handled.push_back(number);
    }
    LeaveSignalsAlone(handled);
    // The program's own lists: what a run may install.
    std::vector<int> signals = BreakSignals();
    signals.insert(signals.end(), {SIGPIPE, SIGXFSZ});
    signals.insert(signals.end(), kCrashSignals.begin(), kCrashSignals.end());
    for (int number : signals) {
      saved_.push_back({number, {}});
      sigaction(number, nullptr, &saved_.back().second);
    }
  }
  void Restore() {
    for (const auto& [number, action] : saved_) sigaction(number, &action, nullptr);
  }

 private:
  std::vector<std::pair<int, struct sigaction>> saved_;
};

// No cell of the fresh chip flickers: repeated reads find none unstable.
bool CodeHasAReason(int code) {
  return code == 0 || code == 1 || code == kExitReadPastEnd || code == ENAMETOOLONG ||
         code == kExitDifferenceFound || code == kExitChipNotErased || code == kExitNoCardAnswers;
}

// The workbench's card sits in slot 0 of the box on the first port.
bool CardInTheSlot() { return Settings.PortBase == Workbench::kPortBases[0] && Settings.Slot == 0; }

// What a row's end ends with, behind its count, if it has one.
std::string Closing(std::string_view rowEnd) {
  size_t count = rowEnd.find("{}");
  return std::string(count == std::string_view::npos ? rowEnd : rowEnd.substr(count + 2)) + "\r\n";
}

// The row of a job through every cell ends with what it found.
bool RowEnded(std::string_view output) {
  for (std::string_view end : {kJobDone, kRowDiffering, kRowNotErased, kJobFoundNoCard})
    if (output.ends_with(Closing(end))) return true;
  return false;
}

// What a completed binary job must have left: the file or the chip holds
// every cell of the range.
void CheckCompletedBinaryJob(const FuzzedRun& run, const std::string& name, Workbench& bench) {
  size_t length = Settings.Length > 0 ? static_cast<size_t>(Settings.Length) : 0;
  if (Settings.Command == 'L') {
    Require(ReadWholeFile(name).size() == length);
    return;
  }
  bool reachesTheChip = CardInTheSlot() && run.programmingVoltage;
  if (!reachesTheChip) return;
  for (size_t i = 0; i < length; ++i) {
    if (bench.Chip().Read(static_cast<uint16_t>(Settings.StartAddress + i)) !=
        static_cast<uint8_t>(run.fileContent[i]))
      Fault();
  }
}

// The chip is fresh and erased, and every cell reads FFh where none
// answers: a blank check finds nothing, a binary verify exactly the image's
// bytes other than FFh. Having read nothing but FFh, the job asks the card,
// which answers only in its slot.
void CheckCompletedCheck(const FuzzedRun& run, int code) {
  bool differs = Settings.Command == 'V' && Settings.Format == Binary &&
                 run.fileContent.find_first_not_of('\xff') != std::string::npos;
  int expected = !CardInTheSlot() ? kExitNoCardAnswers : differs ? kExitDifferenceFound : 0;
  if (Settings.Command == 'P' || Settings.Format == Binary) Require(code == expected);
}

void CheckCompletedHexRead(const std::string& name) {
  std::string file = ReadWholeFile(name);
  Require(std::string_view(file).ends_with(EndRecord(Settings.Format) + "\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterWorkDirectory();
  static SignalHandlers fuzzerHandlers;
  FuzzedRun run = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  if (ReadsTooManyCells(run)) return -1;  // not kept in the corpus
  std::string name;
  if (run.arguments.size() >= 4) {
    run.arguments[3] = PlainName(run.arguments[3]);
    name = run.arguments[3];
    unlink(name.c_str());
    if (run.fileExists) WriteWholeFile(name, run.fileContent);
  }

  WorkbenchOptions options;
  options.programmingVoltage = run.programmingVoltage;
  Workbench bench(options);
  FakeScreen screen;
  FakeKeyboard keys(run.keys);
  FakeStderr errors;
  Machine machine{screen, keys, bench.SimulatedClock(), bench, errors};
  SetPortObserver(&bench);
  int code = RunProgram(machine, run.arguments);
  SetPortObserver(nullptr);
  fuzzerHandlers.Restore();
  if (code == kExitBreak || BreakPending()) {
    ClearBreak();
    raise(SIGINT);
    return 0;
  }

  Require(CodeHasAReason(code));
  bool checks = Settings.Command == 'V' || Settings.Command == 'P';
  Require(!checks || bench.Stats().programmingPulses == 0);
  Require(code != kExitDifferenceFound || checks);
  Require(code != kExitNoCardAnswers || (Settings.Command != 'B' && !CardInTheSlot()));
  Require(ControllerRead(0x21) == kInitialInterruptMask);
  Require(GetVector(0x0F) == DefaultInterruptHandler());
  Require(InterruptsEnabled());
  bool finished = RowEnded(screen.output);
  if (checks && finished) {
    CheckCompletedCheck(run, code);
  } else if ((code == 0 || code == kExitNoCardAnswers) && finished) {
    if (Settings.Format == Binary) CheckCompletedBinaryJob(run, name, bench);
    if (Settings.Format != Binary && Settings.Command == 'L') CheckCompletedHexRead(name);
  }
  if (!name.empty()) unlink(name.c_str());
  Require(DirectoryIsEmpty());
  return 0;
}
