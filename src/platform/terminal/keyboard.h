#pragma once
#include <cstdint>
#include <string>

#include "platform/terminal/key_codes.h"

// The operator's keys as raw bytes: a terminal, a pipe or a file.
class KeyboardBackend {
 public:
  virtual ~KeyboardBackend() = default;
  virtual bool IsTerminal() = 0;
  // Line mode: the terminal's own line editing with echo. Otherwise keys come
  // one by one without echo. Bytes typed ahead are kept across a switch.
  virtual void SetLineMode(bool line) = 0;
  static constexpr int kForever = -1;
  static constexpr int kEndOfInput = -1;
  static constexpr int kInterrupted = -2;
  // Reads up to max bytes, waiting at most timeoutMs (kForever: no limit).
  // Gives the count (0 when the time ran out), kEndOfInput, kInterrupted when
  // a break signal came in, or a negative OS error number below -2 (-errno-2).
  virtual int Read(char* buffer, int max, int timeoutMs) = 0;
  // Drops what the terminal holds typed ahead (a break empties the keyboard).
  virtual void Discard() = 0;
  // The terminal's modes as they were at start; gives 0 or the OS's error
  // number.
  virtual int Restore() = 0;
};

// A read of the keys that fails ends the program by runtime error with the
// OS's error number, wherever it waits: it is never taken for a key or for
// the end of the input.
void KeyboardInit(KeyboardBackend& device);
// Up to 255 characters; the rest of a longer line is dropped. At the end of
// the input it gives an empty line.
std::string ReadLine();
// Does not block; true while a key waits.
bool KeyPressed();
// Blocks; a key without a character code gives 0, then its scan code. At the
// end of the input the program ends by runtime error.
uint8_t ReadKey();
// Drops every key that waits.
void FlushKeyboard();
// The terminal's modes back as they were at start; a failure ends the program.
void RestoreKeyboard();
