#include "workbench/vcd_writer.h"

#include <cinttypes>

#include "platform/run/program_end.h"

namespace {

// Identifier codes are printable characters from "!" on: one each for 64
// signals.
char CodeOf(size_t signal) { return static_cast<char>('!' + signal); }

bool IsHigh(uint64_t levels, size_t signal) { return ((levels >> signal) & 1) != 0; }

}  // namespace

VcdWriter::VcdWriter(std::FILE* file, const std::vector<VcdSignal>& signals, uint64_t levels)
    : file_(file), signalCount_(signals.size()), levels_(levels) {
  if (signals.size() > kMostSignals) ConsistencyStop("too many signals for the pin dump");
  Header(signals);
  std::fputs("#0\n$dumpvars\n", file_);
  Levels(signalCount_ == kMostSignals ? ~uint64_t{0} : (uint64_t{1} << signalCount_) - 1);
  std::fputs("$end\n", file_);
}

void VcdWriter::Header(const std::vector<VcdSignal>& signals) {
  std::fputs("$version kelvaro-sim $end\n$timescale 1 us $end\n", file_);
  const std::string* scope = nullptr;
  for (size_t signal = 0; signal < signals.size(); ++signal) {
    if (scope == nullptr || *scope != signals[signal].scope) {
      if (scope != nullptr) std::fputs("$upscope $end\n", file_);
      scope = &signals[signal].scope;
      std::fprintf(file_, "$scope module %s $end\n", scope->c_str());
    }
    std::fprintf(file_, "$var wire 1 %c %s $end\n", CodeOf(signal), signals[signal].name.c_str());
  }
  if (scope != nullptr) std::fputs("$upscope $end\n", file_);
  std::fputs("$enddefinitions $end\n", file_);
}

void VcdWriter::Change(uint64_t time, uint64_t levels) {
  uint64_t changed = levels ^ levels_;
  if (changed == 0) return;
  levels_ = levels;
  Time(time);
  Levels(changed);
}

void VcdWriter::End(uint64_t time) { Time(time); }

void VcdWriter::Levels(uint64_t changed) {
  for (size_t signal = 0; signal < signalCount_; ++signal) {
    if (IsHigh(changed, signal)) {
      std::fprintf(file_, "%c%c\n", IsHigh(levels_, signal) ? '1' : '0', CodeOf(signal));
    }
  }
}

void VcdWriter::Time(uint64_t time) {
  if (time <= time_) return;  // readers want rising times; time 0 is written already
  time_ = time;
  std::fprintf(file_, "#%" PRIu64 "\n", time);
}
