#include "workbench/pin_dump.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "workbench/refusal.h"

namespace {

constexpr int kDataLines = 8;
constexpr int kRegisterLines = 8;
constexpr int kSlotLines = 4;

std::string Indexed(const char* name, int bit) { return std::string(name) + "[" + std::to_string(bit) + "]"; }

// The signals in the order Levels packs them.
std::vector<VcdSignal> Signals() {
  std::vector<VcdSignal> signals;
  for (int bit = 0; bit < kDataLines; ++bit) signals.push_back({"connector", Indexed("data", bit)});
  for (const char* name :
       {"Strobe", "AutoFeed", "Init", "SelectIn", "Ack", "Busy", "PaperEnd", "Select", "Error"})
    signals.push_back({"connector", name});
  for (int bit = 0; bit < kRegisterLines; ++bit) signals.push_back({"box", Indexed("register", bit)});
  for (int bit = 0; bit < kSlotLines; ++bit) signals.push_back({"box", Indexed("slot", bit)});
  signals.push_back({"box", "pulse"});
  return signals;
}

class LevelPacker {
 public:
  void Bits(unsigned value, int count) {
    for (int bit = 0; bit < count; ++bit) Line(((value >> bit) & 1) != 0);
  }
  void Line(bool high) {
    if (high) levels_ |= uint64_t{1} << next_;
    ++next_;
  }
  uint64_t Levels() const { return levels_; }

 private:
  uint64_t levels_ = 0;
  int next_ = 0;
};

uint64_t Levels(const BoxPins& pins) {
  LevelPacker packer;
  packer.Bits(pins.outputs.data, kDataLines);
  for (bool line :
       {pins.outputs.strobe, pins.outputs.autoFeed, pins.outputs.init, pins.outputs.selectIn, pins.inputs.ack,
        pins.inputs.busy, pins.inputs.paperEnd, pins.inputs.select, pins.inputs.error})
    packer.Line(line);
  packer.Bits(pins.latchedRegister, kRegisterLines);
  packer.Bits(pins.latchedRegister >> kRegisterLines / 2, kSlotLines);
  packer.Line(pins.pulse);
  return packer.Levels();
}

}  // namespace

PinDump::~PinDump() {
  writer_.reset();
  if (file_ != nullptr) std::fclose(file_);
}

void PinDump::Open(const std::string& name, const BoxPins& pins) {
  name_ = name;
  file_ = std::fopen(name.c_str(), "we");
  if (file_ == nullptr) RefuseRun("--vcd " + name + ": " + std::strerror(errno));
  // A burn changes pins millions of times: write in large pieces.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  writer_ = std::make_unique<VcdWriter>(file_, Signals(), Levels(pins));
}

void PinDump::Sample(uint64_t time, const BoxPins& pins) {
  if (writer_ != nullptr) writer_->Change(time, Levels(pins));
}

void PinDump::End(uint64_t time) {
  if (file_ == nullptr) return;
  writer_->End(time);
  writer_.reset();
  bool failed = std::ferror(file_) != 0;
  failed = std::fclose(file_) != 0 || failed;
  file_ = nullptr;
  if (failed) std::fprintf(stderr, "kelvaro-sim: --vcd %s: the dump is incomplete\n", name_.c_str());
}
