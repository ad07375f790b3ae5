#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// PC scan codes of the keys without a character code.
namespace scan_code {
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPageUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPageDown = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;
}  // namespace scan_code

struct DecodedKeys {
  // Key codes as the keyboard hands them out: a key without a character code
  // is 0 followed by its scan code.
  std::vector<uint8_t> codes;
  // How many of the bytes were used up; the rest waits for more bytes.
  size_t consumed = 0;
};

// Turns the bytes a terminal sent into key codes. moreMayCome says that the
// short wait after an Esc has not yet passed: an Esc at the end, or a sequence
// not yet complete, is then left unconsumed. Once the wait has passed a lone
// Esc is the Esc key and an incomplete sequence is dropped, since it may be
// the start of an arrow key's sequence. Escape sequences that are complete
// but unknown are dropped too; modifiers (Shift, Ctrl, Alt) are ignored.
DecodedKeys DecodeKeys(std::string_view bytes, bool moreMayCome);
