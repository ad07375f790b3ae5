/*
 * Turns the arguments into a WorkbenchCommandLine, or ends the run with a refusal or an answer.
 * ParseWorkbenchOptions walks the arguments, finds each option's row in the table that Rules
 * returns, settles where its value comes from and lets the row's function store it. What depends
 * on several arguments together waits until the walk is over: the cells are held against the
 * chip's size, then the files against one another. Files are only named here, not opened. The help
 * text is built from the same table, so a new row is both parsed and listed.
 */
#include "workbench/options.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/pc/pc_facts.h"
#include "platform/retried_calls.h"
#include "platform/run/program_end.h"
#include "platform/terminal/stderr_note.h"
#include "workbench/file_clash.h"
#include "workbench/refusal.h"

namespace {

// The upper limit for --pulse and --uniform. Their refusal texts spell the number out, so they
// must change with it.
constexpr uint32_t kLongestPulseMs = 65535;

// Takes the whole text or nothing: an empty text, a sign, a space or another stray character gives
// no number, and so does a value above 4294967295. Leading zeros are accepted.
std::optional<uint32_t> Digits(std::string_view text, uint32_t base) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    // The value is at most UINT32_MAX before this step, so times 16 plus 15 it still fits in 64
    // bits and the test below sees the true number: 4294967296 is turned down at its last digit
    // instead of wrapping to 0.
    value = value * base + digit;
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::optional<uint32_t> Decimal(std::string_view text) { return Digits(text, 10); }

// Decimal, or hex after a "$".
std::optional<uint32_t> CellAddress(std::string_view text) {
  // "$1F" gives 31, while "1F" gives nothing for want of the "$". A lone "$" leaves an empty text,
  // which Digits turns down.
  if (!text.empty() && text[0] == '$') return Digits(text.substr(1), 16);
  return Decimal(text);
}

std::string Quoted(std::string_view name, std::string_view value) {
  return std::string(name) + " " + std::string(value);
}

// Both ends belong to the range. Reading the number afterwards relies on RefuseRun not returning,
// as do the other parsers here.
uint32_t NumberInRange(std::string_view name, std::string_view value, uint32_t low, uint32_t high,
                       const std::string& what) {
  std::optional<uint32_t> number = Decimal(value);
  if (!number || *number < low || *number > high) RefuseRun(Quoted(name, value) + ": " + what);
  return *number;
}

// Splits at the first colon: "$10:3" is cell 16, taking pulses from the third on. "1:2:3" is
// refused because "2:3" is no number. Whether the chip has such a cell is left to CheckWeakCells,
// since --type may still follow.
WeakCell ParseWeakCell(std::string_view value) {
  size_t colon = value.find(':');
  std::optional<uint32_t> address, count;
  if (colon != std::string_view::npos) {
    address = CellAddress(value.substr(0, colon));
    count = Decimal(value.substr(colon + 1));
  }
  if (!address || !count) RefuseRun(Quoted("--weak", value) + ": not ADDR:N (ADDR decimal or $hex)");
  if (*count == 0) RefuseRun(Quoted("--weak", value) + ": the pulse count starts at 1");
  return WeakCell{*address, *count};
}

FlickeringCell ParseFlickeringCell(std::string_view value) {
  size_t colon = value.find(':');
  std::optional<uint32_t> address, bits;
  if (colon != std::string_view::npos) {
    address = CellAddress(value.substr(0, colon));
    bits = CellAddress(value.substr(colon + 1));
  }
  if (!address || !bits) RefuseRun(Quoted("--unstable", value) + ": not ADDR:BITS (each decimal or $hex)");
  // Tested before the cast to eight bits, which would turn 256 into 0. $81 passes and flips bits 7
  // and 0.
  if (*bits == 0 || *bits > 0xFF) RefuseRun(Quoted("--unstable", value) + ": the bits are 1 to 255, $1 to $FF");
  return FlickeringCell{*address, static_cast<uint8_t>(*bits)};
}

// One row of the option table. takesValue decides whether the parser looks for a value; without
// one, apply gets an empty text. The views point at literals, but meaning is a string of its own
// because some rows join it together at run time.
struct OptionRule {
  std::string_view name;
  bool takesValue;
  std::function<void(WorkbenchOptions&, std::string_view)> apply;
  std::string_view valueName;  // for --help
  std::string meaning;
};

// Declared ahead because the table's --help row calls it and it reads the table in turn. That is
// no endless circle: the row runs only during parsing, when the table is complete.
void ShowHelp();

// What --version shows; the program's main gives it to the parser.
std::string_view versionShown;

// Ends the run before the program runs, as a refusal does, but with code 0;
// an answer that does not reach the output ends with the error's number.
[[noreturn]] void Answer(const std::string& text) {
  if (int error = WriteWhole(STDOUT_FILENO, text); error != 0) {
    WriteNoteOf("kelvaro-sim", std::string("standard output: ") + std::strerror(error));
    Halt(error);
  }
  Halt(kExitDone);
}

// The array's size must be raised with each new row. A size too large would leave an empty row
// that no argument matches but that the help would print.
const std::array<OptionRule, 18>& Rules() {
  static const std::array<OptionRule, 18> rules = {{
      {"--chip", true,
       [](WorkbenchOptions& options, std::string_view value) {
         if (value.empty()) RefuseRun("--chip needs a file name");
         options.chipFile = value;
       }, "FILE", "the EPROM's contents, one byte per cell; kept"},
      {"--type", true,
       [](WorkbenchOptions& options, std::string_view value) {
         std::optional<ChipType> type = FindChipType(value);
         if (!type) RefuseRun(Quoted("--type", value) + ": not one of " + ChipTypeNames());
         options.chipType = *type;
       }, "T", ChipTypeNames(" or ") + "; default " + std::string(kDefaultChipType.name)},
      {"--slot", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.slot = static_cast<uint8_t>(NumberInRange(
             "--slot", value, 0, kHighestSlot, "not a slot 0 to " + std::to_string(kHighestSlot)));
       }, "N", "the card's slot, 0 to " + std::to_string(kHighestSlot) + "; default 0"},
      {"--box-port", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.boxPort = static_cast<uint8_t>(
             NumberInRange("--box-port", value, 1, 3, "not a printer port 1 to 3"));
       }, "N", "the printer port the box hangs on, 1 to 3; default 1"},
      {"--no-box", false, [](WorkbenchOptions& options, std::string_view) { options.box = false; }, "",
       "nothing on the printer port: no cable, or the box unpowered"},
      {"--no-card", false, [](WorkbenchOptions& options, std::string_view) { options.card = false; }, "",
       "the box has no card in any slot"},
      {"--no-vpp", false,
       [](WorkbenchOptions& options, std::string_view) { options.programmingVoltage = false; }, "",
       "the programming voltage is off"},
      {"--pulse", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.minimumPulseMs = NumberInRange("--pulse", value, 0, kLongestPulseMs,
                                                "not a number of milliseconds 0 to 65535");
       }, "MS", "the chip's minimum programming pulse; default 1"},
      {"--uniform", true,
       [](WorkbenchOptions& options, std::string_view value) {
         // The largest value, 65535 ms, becomes 65535000 microseconds, well within 32 bits. A 0 is
         // stored as a time too, and differs from leaving the option out, which keeps the optional
         // empty.
         options.cellTimeMicroseconds = 1000 * NumberInRange("--uniform", value, 0, kLongestPulseMs,
                                                             "not a number of milliseconds 0 to 65535");
       }, "MS", "every cell holds after MS of pulses; default: the datasheets'"},
      {"--seed", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.seed = NumberInRange("--seed", value, 0, UINT32_MAX, "not a number 0 to 4294967295");
       }, "N", "draws the cells' programming times; default 1"},
      {"--weak", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.weakCells.push_back(ParseWeakCell(value));
       }, "ADDR:N", "that cell takes a pulse only from its N-th on"},
      {"--unstable", true,
       [](WorkbenchOptions& options, std::string_view value) {
         options.flickeringCells.push_back(ParseFlickeringCell(value));
       }, "ADDR:BITS", "those bits of that cell read inverted in every third read"},
      {"--trace", true,
       [](WorkbenchOptions& options, std::string_view value) {
         if (value.empty()) RefuseRun("--trace needs a file name");
         options.traceFile = value;
       }, "FILE", "one line per port access"},
      {"--vcd", true,
       [](WorkbenchOptions& options, std::string_view value) {
         if (value.empty()) RefuseRun("--vcd needs a file name");
         options.vcdFile = value;
       }, "FILE", "the box's printer-port pins as a Value Change Dump"},
      {"--stats", false, [](WorkbenchOptions& options, std::string_view) { options.stats = true; }, "",
       "at the end, on stderr: accesses, pulses, cells, time"},
      {"--real-time", false, [](WorkbenchOptions& options, std::string_view) { options.realTime = true; },
       "", "delays wait for real"},
      {"--help", false, [](WorkbenchOptions&, std::string_view) { ShowHelp(); }, "", "this text"},
      {"--version", false,
       [](WorkbenchOptions&, std::string_view) { Answer("kelvaro-sim " + std::string(versionShown) + "\n"); },
       "", "the version"},
  }};
  return rules;
}

void ShowHelp() {
  constexpr size_t kHelpColumn = 18;
  std::string text =
      "usage: kelvaro-sim [OPTIONS] [--] PORT SLOT COMMAND FILE [ARGUMENTS]\n"
      "Runs kelvaro on a simulated PC; what follows the options is kelvaro's own\n"
      "command line. Options:\n";
  for (const OptionRule& rule : Rules()) {
    std::string option = std::string(rule.name) + " " + std::string(rule.valueName);
    // "--slot N" has 8 characters and gets 10 spaces. "--unstable ADDR:BITS" has 20, more than the
    // column; the cap of one less than the column keeps one space there and the unsigned
    // difference from going below zero.
    text += "  " + option + std::string(kHelpColumn - std::min(kHelpColumn - 1, option.size()), ' ');
    text += std::string(rule.meaning) + "\n";
  }
  Answer(text);
}

// Only a full name matches; a shortened one is refused as unknown.
const OptionRule& RuleFor(std::string_view name) {
  for (const OptionRule& rule : Rules()) {
    if (rule.name == name) return rule;
  }
  RefuseRun("unknown option " + std::string(name));
}

// Weak and unstable cells are checked once the chip's type is known.
void CheckCells(std::string_view option, const std::vector<uint32_t>& addresses, const WorkbenchOptions& options) {
  // Numbers are compared, not their spelling, so 16 and $10 count as the same cell given twice.
  std::set<uint32_t> seen;
  for (uint32_t address : addresses) {
    if (address >= options.chipType.size) {
      RefuseRun(std::string(option) + ": cell " + std::to_string(address) + " is beyond the " +
                std::string(options.chipType.name) + "'s " + std::to_string(options.chipType.size) + " cells");
    }
    if (!seen.insert(address).second) {
      RefuseRun(std::string(option) + ": cell " + std::to_string(address) + " given twice");
    }
  }
}

// The two lists are checked apart, so one cell may be both weak and unstable.
void CheckWeakCells(const WorkbenchOptions& options) {
  std::vector<uint32_t> weak, unstable;
  for (const WeakCell& cell : options.weakCells) weak.push_back(cell.address);
  for (const FlickeringCell& cell : options.flickeringCells) unstable.push_back(cell.address);
  CheckCells("--weak", weak, options);
  CheckCells("--unstable", unstable, options);
}

}  // namespace

WorkbenchCommandLine ParseWorkbenchOptions(int argc, const char* const* argv, std::string_view version) {
  // Must be set before the walk, because the --version row reads it as soon as it is met. --help
  // and --version end the run on the spot: a wrong option before them is still refused, one after
  // them is never looked at.
  versionShown = version;
  WorkbenchCommandLine line;
  std::set<std::string_view> given;
  int next = 1;
  while (next < argc) {
    std::string_view argument = argv[next];
    if (argument == "--") {
      ++next;
      break;
    }
    // Leaves next on this argument, so it becomes the program's first; a "--" was stepped over
    // above instead. An argument with a single dash also ends the options.
    if (!argument.starts_with("--")) break;
    ++next;
    // Only the first "=" separates, so a value may contain others. Without one, substr takes the
    // whole argument as the name.
    size_t equals = argument.find('=');
    std::string_view name = argument.substr(0, equals);
    const OptionRule& rule = RuleFor(name);
    bool repeatable = name == "--weak" || name == "--unstable";
    // The set holds names without values, so "--slot 1 --slot=2" is refused. The two repeatable
    // options never enter it; their repeated cells are found by CheckCells.
    if (!repeatable && !given.insert(rule.name).second) RefuseRun(std::string(name) + " given twice");
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!rule.takesValue) RefuseRun(std::string(name) + " takes no value");
      value = argument.substr(equals + 1);
    } else if (rule.takesValue) {
      if (next >= argc) RefuseRun(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like: "--chip --stats" names a chip file
      // "--stats".
      value = argv[next++];
    }
    rule.apply(line.options, value);
  }
  // Waits for the end of the walk so that --type may stand after --weak or --unstable.
  CheckWeakCells(line.options);
  line.programArguments.assign(argv + next, argv + argc);
  // Needs the program's arguments in place, as the job's file is among them.
  RefuseSharedFiles(line);
  return line;
}
