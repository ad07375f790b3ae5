#include "platform/terminal/key_decoder.h"

#include <optional>
#include <utility>

namespace {

// A key that a sequence stands for.
struct Key {
  bool extended;  // a key without a character code: 0, then code
  uint8_t code;
};

Key ScanKey(uint8_t scanCode) { return Key{true, scanCode}; }

// How one attempt at a sequence starting with Esc turned out.
struct SequenceResult {
  enum Kind { kIncomplete, kComplete } kind;
  size_t length;         // bytes used, Esc included; for kComplete
  std::optional<Key> key;  // none: a sequence that gives no key
};

SequenceResult Incomplete() { return {SequenceResult::kIncomplete, 0, std::nullopt}; }
SequenceResult Complete(size_t length, std::optional<Key> key) {
  return {SequenceResult::kComplete, length, key};
}

std::optional<Key> AsScanKey(std::optional<uint8_t> scanCode) {
  if (!scanCode) return std::nullopt;
  return ScanKey(*scanCode);
}

bool IsParameterByte(char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// Cursor and editing keys by the letter that ends their CSI or SS3 sequence.
std::optional<uint8_t> KeyByFinalLetter(char final) {
  switch (final) {
    case 'A': case 'a': return scan_code::kUp;
    case 'B': case 'b': return scan_code::kDown;
    case 'C': case 'c': return scan_code::kRight;
    case 'D': case 'd': return scan_code::kLeft;
    case 'H': return scan_code::kHome;
    case 'F': return scan_code::kEnd;
    case 'P': case 'Q': case 'R': case 'S':
      return static_cast<uint8_t>(scan_code::kF1 + (final - 'P'));
    default: return std::nullopt;
  }
}

// VT220 numbers of the keys sent as ESC [ number ~.
std::optional<uint8_t> KeyByTildeNumber(int number) {
  switch (number) {
    case 1: case 7: return scan_code::kHome;
    case 2: return scan_code::kInsert;
    case 3: return scan_code::kDelete;
    case 4: case 8: return scan_code::kEnd;
    case 5: return scan_code::kPageUp;
    case 6: return scan_code::kPageDown;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<uint8_t>(scan_code::kF1 + (number - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<uint8_t>(scan_code::kF1 + 5 + (number - 17));
    case 23: return scan_code::kF11;
    case 24: return scan_code::kF12;
    default: return std::nullopt;
  }
}

// The first parameter of a CSI sequence; 0 when it is empty.
int FirstParameter(std::string_view parameters) {
  int number = 0;
  for (char byte : parameters) {
    if (byte < '0' || byte > '9') break;
    number = number * 10 + (byte - '0');
    if (number > 9999) return -1;
  }
  return number;
}

// '<' to '?' at the start mark a private sequence, such as a report from the
// terminal; none of them is a key.
bool IsPrivate(std::string_view parameters) {
  return !parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?';
}

std::optional<uint8_t> CsiScanCode(std::string_view parameters, char final) {
  if (IsPrivate(parameters)) return std::nullopt;
  int first = FirstParameter(parameters);
  switch (final) {
    case '~': case '^': case '$': case '@':  // '^', '$', '@': rxvt's modified keys
      return KeyByTildeNumber(first);
    case 'Z':
      return scan_code::kShiftTab;
    case 'P': case 'Q': case 'R': case 'S':
      // With another first parameter R is a cursor position report.
      if (first != 0 && first != 1) return std::nullopt;
      return KeyByFinalLetter(final);
    default:
      return KeyByFinalLetter(final);
  }
}

// ESC [ [ A to E: F1 to F5 of the Linux console.
SequenceResult LinuxConsoleSequence(std::string_view bytes) {
  if (bytes.size() < 4) return Incomplete();
  char final = bytes[3];
  if (final >= 'A' && final <= 'E') {
    return Complete(4, ScanKey(static_cast<uint8_t>(scan_code::kF1 + (final - 'A'))));
  }
  return Complete(4, std::nullopt);
}

// ESC [ parameters intermediates final. A byte that cannot belong to the
// sequence ends it without a key and is decoded on its own.
SequenceResult CsiSequence(std::string_view bytes) {
  if (bytes.size() > 2 && bytes[2] == '[') return LinuxConsoleSequence(bytes);
  size_t index = 2;
  while (index < bytes.size() && IsParameterByte(bytes[index])) ++index;
  std::string_view parameters = bytes.substr(2, index - 2);
  // rxvt ends its shifted keys with '$', otherwise an intermediate byte.
  if (index < bytes.size() && bytes[index] == '$') {
    return Complete(index + 1, AsScanKey(CsiScanCode(parameters, '$')));
  }
  while (index < bytes.size() && IsIntermediateByte(bytes[index])) ++index;
  if (index == bytes.size()) return Incomplete();
  if (!IsFinalByte(bytes[index])) return Complete(index, std::nullopt);
  return Complete(index + 1, AsScanKey(CsiScanCode(parameters, bytes[index])));
}

// Keypad keys in application mode send ESC O and a letter; they stand for
// their characters and are handed out as such.
std::optional<uint8_t> KeypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<uint8_t>('0' + (final - 'p'));
  switch (final) {
    case 'M': return '\r';
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return std::nullopt;
  }
}

std::optional<Key> Ss3Key(std::string_view parameters, char final) {
  if (std::optional<uint8_t> scanCode = KeyByFinalLetter(final)) return ScanKey(*scanCode);
  if (!parameters.empty()) return std::nullopt;
  if (std::optional<uint8_t> character = KeypadCharacter(final)) return Key{false, *character};
  return std::nullopt;
}

// ESC O final; some terminals put modifier digits before the final.
SequenceResult Ss3Sequence(std::string_view bytes) {
  size_t index = 2;
  while (index < bytes.size() && IsParameterByte(bytes[index])) ++index;
  if (index == bytes.size()) return Incomplete();
  if (!IsFinalByte(bytes[index])) return Complete(index, std::nullopt);
  return Complete(index + 1, Ss3Key(bytes.substr(2, index - 2), bytes[index]));
}

class Decoder {
 public:
  Decoder(std::string_view bytes, bool moreMayCome) : bytes_(bytes), moreMayCome_(moreMayCome) {}

  DecodedKeys Run() {
    while (position_ < bytes_.size() && Step()) {
    }
    result_.consumed = position_;
    return std::move(result_);
  }

 private:
  // Decodes what starts at the position; false when it must wait for more.
  bool Step() {
    char byte = bytes_[position_];
    if (static_cast<uint8_t>(byte) != kEscapeKey) {
      PlainByte(byte);
      ++position_;
      return true;
    }
    return EscapeStart();
  }

  void PlainByte(char byte) {
    if (byte == '\0') {
      Extended(3);  // Ctrl-@ gives 0 and 3 on a PC, so a 0 never stands alone
      return;
    }
    result_.codes.push_back(static_cast<uint8_t>(byte));
  }

  void Extended(uint8_t scanCode) {
    result_.codes.push_back(0);
    result_.codes.push_back(scanCode);
  }

  bool EscapeStart() {
    std::string_view rest = bytes_.substr(position_);
    if (rest.size() == 1) {
      if (moreMayCome_) return false;
      result_.codes.push_back(kEscapeKey);
      position_ += 1;
      return true;
    }
    if (rest[1] != '[' && rest[1] != 'O') {
      // An Esc typed ahead of another key.
      result_.codes.push_back(kEscapeKey);
      position_ += 1;
      return true;
    }
    return Sequence(rest);
  }

  bool Sequence(std::string_view rest) {
    SequenceResult sequence = rest[1] == '[' ? CsiSequence(rest) : Ss3Sequence(rest);
    if (sequence.kind == SequenceResult::kIncomplete) {
      if (moreMayCome_) return false;
      position_ = bytes_.size();  // the start of a key's sequence, never an Esc
      return true;
    }
    if (sequence.key && sequence.key->extended) Extended(sequence.key->code);
    if (sequence.key && !sequence.key->extended) result_.codes.push_back(sequence.key->code);
    position_ += sequence.length;
    return true;
  }

  std::string_view bytes_;
  bool moreMayCome_;
  size_t position_ = 0;
  DecodedKeys result_;
};

}  // namespace

DecodedKeys DecodeKeys(std::string_view bytes, bool moreMayCome) {
  return Decoder(bytes, moreMayCome).Run();
}
