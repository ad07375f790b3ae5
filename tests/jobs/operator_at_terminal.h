#pragma once
#include <string>

#include "support/fake_devices.h"
#include "support/text_lines.h"
#include "texts/screen_texts.h"

// An operator at a terminal who answers each burn error prompt once it shows
// on the screen, with the next of the answers; nothing else is typed.
class OperatorAtTerminal {
 public:
  OperatorAtTerminal(FakeScreen& screen, std::string answers, std::string typedAhead = "")
      : keyboard(typedAhead.empty() ? std::deque<std::string>{} : std::deque<std::string>{typedAhead},
                 KeySource::Terminal),
        answers_(std::move(answers)) {
    keyboard.atRead = [this, &screen] {
      if (answered_ < answers_.size() && Count(screen.output, std::string(kBurnErrorPrompt)) > answered_)
        keyboard.Type(std::string(1, answers_[answered_++]));
    };
  }
  OperatorAtTerminal(const OperatorAtTerminal&) = delete;
  OperatorAtTerminal& operator=(const OperatorAtTerminal&) = delete;

  FakeKeyboard keyboard;

 private:
  std::string answers_;
  size_t answered_ = 0;
};
