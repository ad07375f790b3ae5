#include "platform/terminal/keyboard.h"

#include <deque>
#include <string_view>

#include "platform/line_limit.h"
#include "platform/run/break_signal.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"
#include "platform/terminal/key_decoder.h"

namespace {

KeyboardBackend* backend = nullptr;
bool terminal = false;
bool endOfInput = false;
std::string raw;            // bytes read and not yet used
std::deque<uint8_t> keys;   // decoded key codes not yet given out

constexpr int kEscapeWaitMs = 30;

// Reads what the backend has within the time; false when nothing came.
bool Fetch(int timeoutMs) {
  if (endOfInput) return false;
  char buffer[256];
  int count = backend->Read(buffer, sizeof buffer, timeoutMs);
  if (count == KeyboardBackend::kInterrupted) {
    CheckBreak();
    return false;
  }
  if (count == KeyboardBackend::kEndOfInput) {
    endOfInput = true;
    return false;
  }
  if (count < 0) {
    CheckBreak();  // a terminal that hangs up sends SIGHUP with the failing read
    IoError(-count - 2, "keyboard input");
  }
  raw.append(buffer, count);
  return count > 0;
}

// On a terminal: turn the bytes into key codes; an Esc that may start a
// sequence waits a moment for the rest of it.
void Decode() {
  DecodedKeys decoded = DecodeKeys(raw, true);
  if (decoded.consumed < raw.size() && Fetch(kEscapeWaitMs)) {
    decoded = DecodeKeys(raw, true);
  }
  if (decoded.consumed < raw.size() && decoded.codes.empty()) {
    decoded = DecodeKeys(raw, false);
  }
  keys.insert(keys.end(), decoded.codes.begin(), decoded.codes.end());
  raw.erase(0, decoded.consumed);
}

bool KeyWaits() {
  if (!terminal) return !raw.empty();
  if (keys.empty() && !raw.empty()) Decode();
  return !keys.empty();
}

uint8_t TakeKey() {
  if (!terminal) {
    uint8_t code = static_cast<uint8_t>(raw.front());
    raw.erase(0, 1);
    return code;
  }
  uint8_t code = keys.front();
  keys.pop_front();
  return code;
}

// Takes a line from the bytes already read; false when no line end is there.
bool TakeLine(std::string& line) {
  size_t end = raw.find_first_of("\r\n");
  if (end == std::string::npos) return false;
  line = raw.substr(0, end);
  size_t skip = end + 1;
  if (raw[end] == '\r' && skip < raw.size() && raw[skip] == '\n') ++skip;
  raw.erase(0, skip);
  return true;
}

std::string Limited(std::string line) {
  if (line.size() > kLineLimit) line.resize(kLineLimit);
  return line;
}

// Key codes already decoded on a terminal become text again for a line.
void ReturnKeysToLine() {
  std::string back;
  while (!keys.empty()) {
    uint8_t code = keys.front();
    keys.pop_front();
    if (code == 0 && !keys.empty()) {
      keys.pop_front();  // a key without a character has no place in a line
      continue;
    }
    back.push_back(static_cast<char>(code));
  }
  raw.insert(0, back);
}

}  // namespace

void KeyboardInit(KeyboardBackend& keyboard) {
  backend = &keyboard;
  terminal = keyboard.IsTerminal();
  endOfInput = false;
  raw.clear();
  keys.clear();
}

std::string ReadLine() {
  FlushConsole();
  std::string line;
  if (terminal) {
    ReturnKeysToLine();
    backend->SetLineMode(true);
    std::string typedAhead = raw;  // not echoed by the terminal: echo it here
    if (!typedAhead.empty() && typedAhead.find_first_of("\r\n") == std::string::npos) {
      WriteText(typedAhead);
      FlushConsole();
    }
    while (!TakeLine(line)) {
      if (!Fetch(KeyboardBackend::kForever) && endOfInput) {
        line = raw;
        raw.clear();
        break;
      }
    }
    // From the line's end on, keys typed are the job's: the terminal must not
    // echo them into the rows the job writes.
    backend->SetLineMode(false);
    ConsoleEchoed(line.substr(typedAhead.size() < line.size() ? typedAhead.size() : line.size()));
    return Limited(line);
  }
  while (!TakeLine(line)) {
    if (!Fetch(KeyboardBackend::kForever) && endOfInput) {
      line = raw;
      raw.clear();
      break;
    }
  }
  return Limited(line);
}

bool KeyPressed() {
  CheckBreak();
  if (terminal) backend->SetLineMode(false);
  if (KeyWaits()) return true;
  Fetch(0);
  return KeyWaits();
}

uint8_t ReadKey() {
  CheckBreak();
  if (terminal) backend->SetLineMode(false);
  // Only a real wait shows what was written: a key already waiting is taken
  // before the screen changes, as it was typed before.
  if (!KeyWaits()) FlushConsole();
  while (!KeyWaits()) {
    if (!Fetch(KeyboardBackend::kForever) && endOfInput) {
      RunError(kExitReadPastEnd, "keyboard: the input ended while a key was awaited");
    }
  }
  return TakeKey();
}

void FlushKeyboard() {
  raw.clear();
  keys.clear();
  if (backend != nullptr) backend->Discard();
}

void RestoreKeyboard() {
  int error = backend->Restore();
  if (error != 0) IoError(error, "terminal modes not restored");
}
