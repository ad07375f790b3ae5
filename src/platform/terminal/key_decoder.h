#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/key_codes.h"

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
