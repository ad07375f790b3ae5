/*
 * Strips the option words that stand before the positional arguments, storing each one's value in
 * Settings. TakeLeadingOptions asks TakeOption how many words each option uses and stops at the
 * first word that is none, so an option after the port is not taken here. What remains becomes the
 * new argument list, which later code counts from 1. It has to run before the command line is
 * parsed, since the numbering and some defaults depend on it; the check against the command can
 * only follow that parsing.
 */
#include "front/leading_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "front/command_line.h"
#include "hardware/chip_types.h"
#include "jobs/job_settings.h"
#include "platform/number.h"
#include "platform/run/arguments.h"
#include "texts/refusals.h"
#include "texts/worded.h"

namespace {

constexpr std::string_view kIntelligent = "--intelligent";
constexpr int32_t kMostPulsesAllowed = 255;
constexpr int32_t kLargestFactor = 15;

[[noreturn]] void RefuseOption(const std::string& word, const std::string& why) {
  RefuseCommandLine(kOptionRefusal, {word, why});
}

// A whole number from low to high, or none.
std::optional<int32_t> Within(const std::string& text, int32_t low, int32_t high) {
  // The text must be tested for being empty as well as for a conversion error, so that "--reads="
  // or "--intelligent=5," is refused and not read as a number.
  NumberResult number = NumberFromText(text);
  if (text.empty() || number.errorPosition != 0 || number.value < low || number.value > high) return std::nullopt;
  return number.value;
}

// "--intelligent", "--intelligent=PULSES" or "--intelligent=PULSES,FACTOR".
void TakeIntelligent(const std::string& word) {
  // ParseCommandLine reads this flag for the default burn time, 1 instead of 50, so it must be set
  // before that runs.
  Settings.Intelligent = true;
  if (word.size() == kIntelligent.size()) return;
  // The prefix alone matched, so a word such as "--intelligently" ends here and is refused, not
  // passed on as a port.
  if (word[kIntelligent.size()] != '=') RefuseOption(word, std::string(kIntelligentForm));
  std::string value = word.substr(kIntelligent.size() + 1);
  size_t comma = value.find(',');
  // Without a comma, comma is npos and substr gives the whole value. For "10,2" pulses becomes 10
  // and the factor 2.
  std::optional<int32_t> pulses = Within(value.substr(0, comma), 1, kMostPulsesAllowed);
  if (!pulses) RefuseOption(word, Worded(kPulsesOutOfRange, {std::to_string(kMostPulsesAllowed)}));
  Settings.MostPulses = static_cast<uint8_t>(*pulses);
  if (comma == std::string::npos) return;
  // Zero is allowed for the factor, though not for the pulses. With no comma this is not reached
  // and the factor in Settings stays as it was.
  std::optional<int32_t> factor = Within(value.substr(comma + 1), 0, kLargestFactor);
  if (!factor) RefuseOption(word, Worded(kFactorOutOfRange, {std::to_string(kLargestFactor)}));
  Settings.OverprogramFactor = static_cast<uint8_t>(*factor);
}

// "--type=T" or "--type T": the value is the next word.
constexpr std::string_view kType = "--type";

void TakeType(const std::string& word, const std::string& value) {
  Settings.Chip = FindChipType(value);
  if (!Settings.Chip) RefuseOption(word, Worded(kTypeUnknown, {ChipTypeNames()}));
}

// "--reads=N": each cell read N times.
constexpr std::string_view kReads = "--reads=";

void TakeReads(const std::string& word) {
  std::optional<int32_t> reads = Within(word.substr(kReads.size()), kFewestReads, kMostReads);
  if (!reads) RefuseOption(word, Worded(kReadsOutOfRange, {std::to_string(kFewestReads), std::to_string(kMostReads)}));
  Settings.Reads = *reads;
}

// How many words the option at words[n] takes; 0 when it is none.
size_t TakeOption(const std::vector<std::string>& words, size_t n) {
  const std::string& word = words[n];
  if (word.starts_with(kIntelligent)) {
    TakeIntelligent(word);
    return 1;
  }
  if (word.starts_with(kReads)) {
    TakeReads(word);
    return 1;
  }
  if (word.starts_with(std::string(kType) + "=")) {
    TakeType(word, word.substr(kType.size() + 1));
    return 1;
  }
  // Only the exact word is left to match; anything else, such as "--typed", gives 0 and stays the
  // first positional argument.
  if (word != kType) return 0;
  if (n + 1 >= words.size()) RefuseOption(word, std::string(kTypeMissing));
  TakeType(word + " " + words[n + 1], words[n + 1]);
  return 2;
}

}  // namespace

void TakeLeadingOptions() {
  std::vector<std::string> words;
  for (int n = 1; n <= ArgumentCount(); ++n) words.push_back(Argument(n));
  size_t taken = 0;
  while (taken < words.size()) {
    size_t option = TakeOption(words, taken);
    if (option == 0) break;
    // With "--type T --reads=3 1 0 P", taken goes 2, then 3, and the loop stops at "1", which
    // becomes argument 1.
    taken += option;
  }
  if (taken == 0) return;
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(taken));
  SetArguments(words);
}

void CheckLeadingOptionsFitTheJob() {
  if (Settings.Command == 'B' && Settings.Reads > 1)
    RefuseOption(std::string(kReads) + std::to_string(Settings.Reads), std::string(kReadsOfBurn));
}
