#pragma once
#include <string>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/clock/delay.h"
#include "platform/terminal/keyboard.h"

// The console's bytes, kept for a screen model.
class FakeScreen : public ScreenBackend {
 public:
  int Write(std::string_view bytes) override {
    if (failWith != 0) return failWith;
    output.append(bytes);
    return 0;
  }
  void Size(int& columns, int& rows) override {
    columns = 80;
    rows = 25;
  }
  std::string output;
  int failWith = 0;
};

// Keys as from a pipe: the bytes in order, then the end of the input.
class FakeKeyboard : public KeyboardBackend {
 public:
  explicit FakeKeyboard(std::string input = "") : input_(std::move(input)) {}
  bool IsTerminal() override { return false; }
  void SetLineMode(bool) override {}
  int Read(char* buffer, int max, int) override {
    if (position_ >= input_.size()) return kEndOfInput;
    size_t count = std::min(input_.size() - position_, static_cast<size_t>(max));
    input_.copy(buffer, count, position_);
    position_ += count;
    return static_cast<int>(count);
  }
  void Discard() override {}
  int Restore() override {
    restored = true;
    return 0;
  }
  bool restored = false;

 private:
  std::string input_;
  size_t position_ = 0;
};

// Counts the milliseconds it was asked to wait, waiting for none; its time
// moves by those waits alone.
class FakeClock : public ClockBackend {
 public:
  void Delay(unsigned milliseconds) override {
    delays.push_back(milliseconds);
    now += uint64_t{milliseconds} * 1000;
  }
  uint64_t Microseconds() override { return now; }
  std::vector<unsigned> delays;
  uint64_t now = 0;
};
