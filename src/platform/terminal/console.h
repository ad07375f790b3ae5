#pragma once
#include <cstdint>
#include <string_view>

// Where the console's bytes go: the terminal, a pipe or a file.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Writes all bytes; gives 0 or the OS's error number.
  virtual int Write(std::string_view bytes) = 0;
  // The screen's size; 80 by 25 when it is no terminal.
  virtual void Size(int& columns, int& rows) = 0;
};

// Console output. Text is UTF-8; the console keeps track of the cursor from
// what it writes, so the current row needs no question to the terminal.
void ConsoleInit(ScreenBackend& device);
void WriteText(std::string_view text);
void WriteLineEnd();
void WriteLine(std::string_view text);
void WriteNumber(int32_t value);
// One character right-aligned in a field of the given width.
void WritePadded(char character, int width);
void ClearScreen();
int CurrentRow();
int CurrentColumn();
// 1-based; a position outside the screen leaves the cursor where it is.
void GotoXY(int column, int row);
// Sends what is buffered; done before every keyboard wait.
void FlushConsole();
// For output that changes fast (the progress number): sends what is buffered
// at the first call and then whenever a few milliseconds of the machine's time
// have passed since the last such send, so that the screen stays live
// without a write for every change. The bytes are the same either way.
void FlushConsoleWhenDue();
// The run's last output, without the break test: the text, then everything
// buffered. A failure ends the program as any console failure does.
void CloseConsole(std::string_view last = {});
// The terminal echoed what the operator typed, and the Enter that ended it:
// the cursor moved without the console writing anything.
void ConsoleEchoed(std::string_view typed);
