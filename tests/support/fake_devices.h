#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock/delay.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/stderr_note.h"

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

// What went to stderr, kept. When it ends while the notes go to it, they go
// to descriptor 2 again, so that none goes to a capture that is gone.
class FakeStderr : public StderrBackend {
 public:
  FakeStderr() = default;
  FakeStderr(const FakeStderr&) = delete;
  FakeStderr& operator=(const FakeStderr&) = delete;
  ~FakeStderr() override {
    static DescriptorStderr descriptorTwo;
    StderrBackend& before = StderrInit(descriptorTwo);
    if (&before != this) StderrInit(before);
  }
  void Write(std::string_view bytes) override { output.append(bytes); }
  bool IsTerminal() override { return terminal; }
  std::string output;
  bool terminal = false;
};

// Stderr captured while it lives, in place of the backend before it, which
// then has the notes again.
class CapturedStderr : public FakeStderr {
 public:
  CapturedStderr() : before_(StderrInit(*this)) {}
  ~CapturedStderr() override { StderrInit(before_); }

 private:
  StderrBackend& before_;
};

enum class KeySource { Pipe, Terminal };

// Keys in scripted chunks, each what one read finds (a read takes what fits,
// the rest waits for the next one); an empty chunk is a read whose time ran
// out. From a pipe, once the chunks are used up, every read sees the end of
// the input. A terminal switches between line mode and single keys (each
// switch is noted in modes); once its chunks are used up, nothing more is
// typed: a read with a timeout finds nothing, one without sees the end, so
// that a test never waits forever. With failWith set, every read fails with
// that OS error number.
class FakeKeyboard : public KeyboardBackend {
 public:
  // All the bytes at once, as a pipe gives them.
  explicit FakeKeyboard(std::string input = "") {
    if (!input.empty()) chunks_.push_back(std::move(input));
  }
  FakeKeyboard(std::deque<std::string> chunks, KeySource source)
      : chunks_(std::move(chunks)), terminal_(source == KeySource::Terminal) {}
  bool IsTerminal() override { return terminal_; }
  void SetLineMode(bool line) override { modes.push_back(line); }
  int Read(char* buffer, int max, int timeoutMs) override {
    if (atRead) atRead();
    if (failWith != 0) return -failWith - 2;
    if (chunks_.empty()) return terminal_ && timeoutMs != kForever ? 0 : kEndOfInput;
    std::string chunk = std::move(chunks_.front());
    chunks_.pop_front();
    size_t count = std::min(chunk.size(), static_cast<size_t>(max));
    chunk.copy(buffer, count);
    if (count < chunk.size()) chunks_.push_front(chunk.substr(count));
    return static_cast<int>(count);
  }
  // Keys typed later: a chunk after those there are.
  void Type(std::string keys) { chunks_.push_back(std::move(keys)); }
  void Discard() override {}
  int Restore() override {
    restored = true;
    return 0;
  }
  std::function<void()> atRead;  // runs at each read, before the keys are taken
  std::vector<bool> modes;
  int failWith = 0;
  bool restored = false;

 private:
  std::deque<std::string> chunks_;
  bool terminal_ = false;
};

// Counts the milliseconds it was asked to wait, waiting for none; its time
// moves by those waits alone.
class FakeClock : public ClockBackend {
 public:
  void Delay(unsigned milliseconds) override {
    if (atDelay) atDelay(milliseconds);
    delays.push_back(milliseconds);
    now += uint64_t{milliseconds} * 1000;
  }
  uint64_t Microseconds() override { return now; }
  std::function<void(unsigned milliseconds)> atDelay;  // runs at each wait
  std::vector<unsigned> delays;
  uint64_t now = 0;
};
