/*
 * Turns the box's pins into a Value Change Dump. One table of wires gives both the signals' names
 * and, through Levels, a 64-bit word of their states. Open must come before Sample has an effect;
 * each sample passes such a word to the writer, whose text goes out through the output buffer, and
 * End completes the file.
 */
#include "workbench/pin_dump.h"

#include <vector>

#include "platform/terminal/stderr_note.h"
#include "workbench/own_file.h"

namespace {

bool Bit(unsigned value, int bit) { return ((value >> bit) & 1) != 0; }

using Level = bool (*)(const BoxPins& pins, int bit);

// One wire of the dump and how its level comes from the pins.
struct Wire {
  // A null-terminated literal that outlives the table; level is a plain function pointer, so the
  // lambdas given for it cannot capture.
  const char* scope;
  std::string name;
  Level level;
  int bit = 0;
};

// The order fixes each wire's bit in Levels: data takes bits 0 to 7, Strobe 8, and pulse, the last
// of the 30, bit 29. More than 64 wires would not fit.
std::vector<Wire> MakeWires() {
  std::vector<Wire> wires;
  auto bus = [&wires](const char* scope, const char* name, int lines, Level level) {
    for (int bit = 0; bit < lines; ++bit)
      wires.push_back({scope, std::string(name) + "[" + std::to_string(bit) + "]", level, bit});
  };
  auto line = [&wires](const char* scope, const char* name, Level level) {
    wires.push_back({scope, name, level});
  };
  bus("connector", "data", 8, [](const BoxPins& p, int bit) { return Bit(p.outputs.data, bit); });
  line("connector", "Strobe", [](const BoxPins& p, int) { return p.outputs.strobe; });
  line("connector", "AutoFeed", [](const BoxPins& p, int) { return p.outputs.autoFeed; });
  line("connector", "Init", [](const BoxPins& p, int) { return p.outputs.init; });
  line("connector", "SelectIn", [](const BoxPins& p, int) { return p.outputs.selectIn; });
  line("connector", "Ack", [](const BoxPins& p, int) { return p.inputs.ack; });
  line("connector", "Busy", [](const BoxPins& p, int) { return p.inputs.busy; });
  line("connector", "PaperEnd", [](const BoxPins& p, int) { return p.inputs.paperEnd; });
  line("connector", "Select", [](const BoxPins& p, int) { return p.inputs.select; });
  line("connector", "Error", [](const BoxPins& p, int) { return p.inputs.error; });
  bus("box", "register", 8, [](const BoxPins& p, int bit) { return Bit(p.latchedRegister, bit); });
  bus("box", "slot", 4, [](const BoxPins& p, int bit) { return Bit(p.selectedSlot, bit); });
  line("box", "pulse", [](const BoxPins& p, int) { return p.pulse; });
  return wires;
}

const std::vector<Wire>& Wires() {
  static const std::vector<Wire> wires = MakeWires();
  return wires;
}

std::vector<VcdSignal> Signals() {
  std::vector<VcdSignal> signals;
  for (const Wire& wire : Wires()) signals.push_back({wire.scope, wire.name});
  return signals;
}

// Bit n belongs to the n-th entry of Signals, as both follow Wires. Data 05h with only Strobe high
// besides gives 105h.
uint64_t Levels(const BoxPins& pins) {
  uint64_t levels = 0;
  const std::vector<Wire>& wires = Wires();
  for (size_t signal = 0; signal < wires.size(); ++signal)
    if (wires[signal].level(pins, wires[signal].bit)) levels |= uint64_t{1} << signal;
  return levels;
}

}  // namespace

void PinDump::Open(const std::string& name, const BoxPins& pins) {
  name_ = name;
  output_.Open(OpenOwnFileAfresh("--vcd", name));
  writer_ = std::make_unique<VcdWriter>(output_.Text(), Signals(), Levels(pins));
}

void PinDump::Sample(uint64_t time, const BoxPins& pins) {
  if (writer_ == nullptr) return;
  writer_->Change(time, Levels(pins));
  // The writer adds to the text directly and not through Append, so the size must be checked here.
  output_.HandOnWhenLarge();
}

void PinDump::End(uint64_t time) {
  if (!output_.IsOpen()) return;
  // The writer's last text must be in the buffer before Close hands it on. With the writer gone,
  // later samples do nothing.
  writer_->End(time);
  writer_.reset();
  if (!output_.Close()) WriteNoteOf("kelvaro-sim", "--vcd " + name_ + ": the dump is incomplete");
}
