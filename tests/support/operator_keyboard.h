#pragma once
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_devices.h"
#include "process_run.h"
#include "platform/terminal/keyboard.h"

// The operator at a pipe, as a whole run on pipes has one: the input is
// there at once; each step's bytes follow once the screen holds its text
// (behind what the step before waited for), after its action and with its
// signal, raised in this process; after the last step the input ends. A read
// with a timeout before a step's text shows finds nothing; one that would
// wait for it for ever finds the end, where a process would hang.
class OperatorKeyboard : public KeyboardBackend {
 public:
  OperatorKeyboard(const FakeScreen& screen, std::string input, std::vector<OperatorStep> steps)
      : screen_(screen), typed_(std::move(input)), steps_(std::move(steps)) {}
  bool IsTerminal() override { return false; }
  void SetLineMode(bool) override {}
  int Read(char* buffer, int max, int timeoutMs) override {
    if (typed_.empty() && !TakeStep()) return next_ < steps_.size() && timeoutMs != kForever ? 0 : kEndOfInput;
    size_t count = std::min(typed_.size(), static_cast<size_t>(max));
    typed_.copy(buffer, count);
    typed_.erase(0, count);
    return static_cast<int>(count);
  }
  void Discard() override {}
  int Restore() override { return 0; }

 private:
  // The next step, once its text shows; false while it does not.
  bool TakeStep() {
    if (next_ == steps_.size()) return false;
    const OperatorStep& step = steps_[next_];
    size_t at = screen_.output.find(step.waitFor, seen_);
    if (at == std::string::npos) return false;
    seen_ = at + step.waitFor.size();
    ++next_;
    if (step.action) step.action();
    typed_ = step.send;
    if (step.signal != 0) raise(step.signal);
    return !typed_.empty() || TakeStep();
  }
  const FakeScreen& screen_;
  std::string typed_;
  std::vector<OperatorStep> steps_;
  size_t next_ = 0;
  size_t seen_ = 0;
};
