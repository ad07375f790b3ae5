#include "platform/terminal/visible_text.h"

#include <cstdio>

namespace {

unsigned char ByteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

// The length of the valid UTF-8 sequence that the text starts with, or 0:
// no overlong form, no surrogate, nothing above U+10FFFF.
size_t Utf8Length(std::string_view text) {
  unsigned char lead = ByteAt(text, 0);
  size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates from U+D800 on
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  }
  if (length == 0 || text.size() < length) return 0;
  if (ByteAt(text, 1) < low || ByteAt(text, 1) > high) return 0;
  for (size_t at = 2; at < length; ++at)
    if ((ByteAt(text, at) & 0xC0) != 0x80) return 0;
  return length;
}

// U+0080 to U+009F: a terminal that reads UTF-8 acts on them.
bool IsC1Character(std::string_view sequence) {
  return sequence.size() == 2 && ByteAt(sequence, 0) == 0xC2 && ByteAt(sequence, 1) < 0xA0;
}

void AppendInHex(std::string& shown, std::string_view bytes) {
  for (unsigned char byte : bytes) {
    char text[5];
    std::snprintf(text, sizeof text, "<%02X>", byte);
    shown += text;
  }
}

}  // namespace

std::string Visible(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    unsigned char first = ByteAt(text, 0);
    size_t length = 1;
    if (first < 0x20 || first == 0x7F) {
      shown += '^';
      shown += static_cast<char>(first ^ 0x40);
    } else if (first < 0x80) {
      shown += static_cast<char>(first);
    } else if (size_t valid = Utf8Length(text); valid == 0) {
      AppendInHex(shown, text.substr(0, 1));  // the next byte may start a valid one
    } else {
      length = valid;
      std::string_view sequence = text.substr(0, length);
      if (IsC1Character(sequence))
        AppendInHex(shown, sequence);
      else
        shown += sequence;
    }
    text.remove_prefix(length);
  }
  return shown;
}
