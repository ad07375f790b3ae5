#include "platform/terminal/console.h"

#include <cerrno>
#include <optional>
#include <string>

#include "platform/clock/delay.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"

namespace {

ScreenBackend* backend = nullptr;
std::string pending;
int columns = 80;
int rows = 25;
int column = 1;
int row = 1;
bool wrapPending = false;  // a character stood in the last column
std::optional<uint64_t> lastDueSend;  // machine time, microseconds

constexpr size_t kFlushAt = 4096;
constexpr uint64_t kLiveMicroseconds = 5000;

void NewLine() {
  if (row < rows) ++row;
}

void TrackCharacter(unsigned char c) {
  if ((c & 0xC0) == 0x80) return;  // UTF-8 continuation: same column
  if (c == '\r') {
    column = 1;
    wrapPending = false;
  } else if (c == '\n') {
    NewLine();
    wrapPending = false;
  } else {
    if (wrapPending) {
      column = 1;
      NewLine();
      wrapPending = false;
    }
    if (column == columns)
      wrapPending = true;
    else
      ++column;
  }
}

void Track(std::string_view text) {
  for (unsigned char c : text) TrackCharacter(c);
}

void Send() {
  if (pending.empty() || backend == nullptr) return;
  std::string bytes;
  bytes.swap(pending);
  int error = backend->Write(bytes);
  if (error != 0) IoError(error, "console output");
}

// A move within the current row names no row: the operator's line editing
// (tab stops, erasing back across a wrapped row) can leave the terminal's row
// where the console's count does not expect it.
std::string WithinRow(int x) {
  return x == 1 ? "\r" : "\r\x1b[" + std::to_string(x - 1) + "C";
}

void Emit(std::string_view bytes) {
  pending.append(bytes);
  if (pending.size() >= kFlushAt) Send();
}

}  // namespace

void ConsoleInit(ScreenBackend& screen) {
  backend = &screen;
  pending.clear();
  columns = 80;
  rows = 25;
  screen.Size(columns, rows);
  if (columns < 1) columns = 80;
  if (rows < 1) rows = 25;
  column = 1;
  row = 1;
  wrapPending = false;
  lastDueSend.reset();
}

void WriteText(std::string_view text) {
  CheckBreak();
  Emit(text);
  Track(text);
}

void WriteLineEnd() { WriteText("\r\n"); }

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
}

void WriteNumber(int32_t value) { WriteText(std::to_string(value)); }

void WritePadded(char character, int width) {
  std::string field(width > 1 ? width - 1 : 0, ' ');
  field.push_back(character);
  WriteText(field);
}

void ClearScreen() {
  CheckBreak();
  Emit("\x1b[2J\x1b[H");
  column = 1;
  row = 1;
  wrapPending = false;
}

int CurrentRow() { return row; }

int CurrentColumn() { return column; }

void GotoXY(int x, int y) {
  CheckBreak();
  if (x < 1 || x > columns || y < 1 || y > rows) return;
  Emit(y == row ? WithinRow(x) : "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H");
  column = x;
  row = y;
  wrapPending = false;
}

void FlushConsole() {
  CheckBreak();
  Send();
}

void FlushConsoleWhenDue() {
  CheckBreak();
  uint64_t now = ClockMicroseconds();
  if (lastDueSend && now - *lastDueSend < kLiveMicroseconds) return;
  lastDueSend = now;
  Send();
}

void CloseConsole(std::string_view last) {
  Emit(last);
  Track(last);
  Send();
}

void ConsoleEchoed(std::string_view typed) {
  for (unsigned char c : typed) {
    // The terminal echoes a control character as ^X.
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      Track("^X");
    else
      TrackCharacter(c);
  }
  Track("\r\n");
}
