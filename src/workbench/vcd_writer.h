#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A one-bit signal of a Value Change Dump, in a scope of its own name.
struct VcdSignal {
  std::string scope;
  std::string name;
};

// Writes a Value Change Dump (IEEE 1364) of up to 64 one-bit signals, time in
// microseconds. Levels are a bit set: bit i is signal i, 1 for high. Only
// changed signals are written, each once, under the time of the change; a
// time with no change writes nothing.
class VcdWriter {
 public:
  static constexpr size_t kMostSignals = 64;

  // Signals of one scope stand together in the list. Writes the header and
  // the levels at time 0; the text is added to the caller's, who hands it on.
  VcdWriter(std::string& text, const std::vector<VcdSignal>& signals, uint64_t levels);
  // Times never go back.
  void Change(uint64_t time, uint64_t levels);
  // The time the dump ends, so that a reader shows the last levels up to it.
  void End(uint64_t time);

 private:
  void Header(const std::vector<VcdSignal>& signals);
  void Levels(uint64_t changed);
  void Time(uint64_t time);
  std::string& text_;
  size_t signalCount_;
  uint64_t levels_;
  uint64_t time_ = 0;
};
