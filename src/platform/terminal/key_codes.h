#pragma once
#include <cstdint>

// The codes ReadKey gives. Esc's is also the byte the key sends.
constexpr uint8_t kEscapeKey = 27;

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
