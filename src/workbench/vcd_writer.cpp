/*
 * Builds a Value Change Dump in the caller's string, one character code per signal. The
 * constructor writes the header and a full set of levels; after that Change compares each new bit
 * set with the last and writes the differences. Time keeps the stamps rising, so several changes
 * at one time share a stamp.
 */
#include "workbench/vcd_writer.h"

#include "platform/run/program_end.h"

namespace {

// Identifier codes are printable characters from "!" on: one each for 64
// signals.
char CodeOf(size_t signal) { return static_cast<char>('!' + signal); }

bool IsHigh(uint64_t levels, size_t signal) { return ((levels >> signal) & 1) != 0; }

}  // namespace

VcdWriter::VcdWriter(std::string& text, const std::vector<VcdSignal>& signals, uint64_t levels)
    : text_(text), signalCount_(signals.size()), levels_(levels) {
  if (signals.size() > kMostSignals) ConsistencyStop("too many signals for the pin dump");
  Header(signals);
  text_ += "#0\n$dumpvars\n";
  // Marks every signal as changed: 3 signals give (1 << 3) - 1 = 7. Shifting a 64-bit value by 64
  // is undefined, so a full set takes the other branch.
  Levels(signalCount_ == kMostSignals ? ~uint64_t{0} : (uint64_t{1} << signalCount_) - 1);
  text_ += "$end\n";
}

void VcdWriter::Header(const std::vector<VcdSignal>& signals) {
  text_ += "$version kelvaro-sim $end\n$timescale 1 us $end\n";
  const std::string* scope = nullptr;
  for (size_t signal = 0; signal < signals.size(); ++signal) {
    if (scope == nullptr || *scope != signals[signal].scope) {
      if (scope != nullptr) text_ += "$upscope $end\n";
      scope = &signals[signal].scope;
      text_ += "$scope module " + *scope + " $end\n";
    }
    text_ += std::string("$var wire 1 ") + CodeOf(signal) + " " + signals[signal].name + " $end\n";
  }
  if (scope != nullptr) text_ += "$upscope $end\n";
  text_ += "$enddefinitions $end\n";
}

void VcdWriter::Change(uint64_t time, uint64_t levels) {
  // From levels 5 to 6 the XOR is 3, so signals 0 and 1 are written and signal 2 is not.
  uint64_t changed = levels ^ levels_;
  if (changed == 0) return;
  // Stored before Levels runs, which reads the new values from levels_.
  levels_ = levels;
  Time(time);
  Levels(changed);
}

void VcdWriter::End(uint64_t time) { Time(time); }

void VcdWriter::Levels(uint64_t changed) {
  for (size_t signal = 0; signal < signalCount_; ++signal) {
    if (IsHigh(changed, signal)) text_ += {IsHigh(levels_, signal) ? '1' : '0', CodeOf(signal), '\n'};
  }
}

void VcdWriter::Time(uint64_t time) {
  if (time <= time_) return;  // readers want rising times; time 0 is written already
  time_ = time;
  text_ += "#" + std::to_string(time) + "\n";
}
