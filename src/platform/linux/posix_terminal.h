#pragma once
#include <termios.h>

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

// The console on standard output: a terminal, a pipe or a file alike.
class PosixScreen : public ScreenBackend {
 public:
  int Write(std::string_view bytes) override;
  void Size(int& columns, int& rows) override;

 private:
  bool givenUp_ = false;  // output that was not taken while the run ended
};

// The keyboard on standard input. On a terminal it switches between the
// terminal's line mode and single keys; only Ctrl-C is a break key there.
class PosixKeyboard : public KeyboardBackend {
 public:
  // Asked first, when the run starts, it looks at standard input and takes
  // a terminal into line mode; a query that fails ends the run.
  bool IsTerminal() override;
  void SetLineMode(bool line) override;
  int Read(char* buffer, int max, int timeoutMs) override;
  void Discard() override;
  int Restore() override;

 private:
  enum class Mode { Original, Line, Keys };
  int Apply(Mode mode);  // 0 or the OS's error number
  bool asked_ = false;
  bool terminal_ = false;
  termios original_ = {};
  Mode mode_ = Mode::Original;
};
