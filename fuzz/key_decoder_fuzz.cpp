// DecodeKeys on any bytes a terminal could send. What the keyboard relies on:
// - once the Esc wait has passed, every byte is used up;
// - while more may come, only an unfinished sequence starting with Esc is
//   left, and what was decoded is the start of the whole decoding;
// - bytes that arrive in chunks, with no Esc wait passing between them, give
//   the same key codes as all of them at once, wherever the chunks split;
// - every 0 is followed by a scan code, and bytes before the first Esc are
//   keys of their own (NUL being 0, 3).
// The first input byte sets the chunk size; the rest are the terminal's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "require.h"

namespace {

using Codes = std::vector<uint8_t>;

bool ZerosHaveScanCodes(const Codes& codes) {
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != 0) continue;
    if (i + 1 == codes.size()) return false;
    ++i;
  }
  return true;
}

DecodedKeys Checked(std::string_view bytes, bool moreMayCome) {
  DecodedKeys decoded = DecodeKeys(bytes, moreMayCome);
  Require(decoded.consumed <= bytes.size());
  Require(moreMayCome || decoded.consumed == bytes.size());
  Require(ZerosHaveScanCodes(decoded.codes));
  Require(decoded.codes.size() <= 2 * decoded.consumed);
  if (decoded.consumed < bytes.size()) Require(bytes[decoded.consumed] == '\x1b');
  return decoded;
}

Codes Append(Codes codes, const Codes& more) {
  codes.insert(codes.end(), more.begin(), more.end());
  return codes;
}

bool StartsWith(const Codes& codes, const Codes& start) {
  return codes.size() >= start.size() && std::equal(start.begin(), start.end(), codes.begin());
}

// The keys of bytes without an Esc.
Codes PlainKeys(std::string_view bytes) {
  Codes codes;
  for (char byte : bytes) {
    codes.push_back(static_cast<uint8_t>(byte));
    if (byte == '\0') codes.push_back(3);
  }
  return codes;
}

// As the keyboard reads: append each chunk, decode what is complete, keep
// the rest; at the end the wait passes.
Codes DecodedInChunks(std::string_view bytes, size_t chunkSize) {
  Codes codes;
  std::string pending;
  for (size_t at = 0; at < bytes.size(); at += chunkSize) {
    pending.append(bytes.substr(at, chunkSize));
    DecodedKeys decoded = Checked(pending, true);
    codes = Append(codes, decoded.codes);
    pending.erase(0, decoded.consumed);
  }
  return Append(codes, Checked(pending, false).codes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t chunkSize = 1 + data[0] % 16;
  // A copy of exactly the bytes, so that a read past them is caught.
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  Codes whole = Checked(bytes, false).codes;

  DecodedKeys sofar = Checked(bytes, true);
  Require(StartsWith(whole, sofar.codes));
  std::string_view rest = std::string_view(bytes).substr(sofar.consumed);
  Require(Checked(rest, true).consumed == 0);  // nothing in it is complete
  Require(Append(sofar.codes, Checked(rest, false).codes) == whole);

  Require(DecodedInChunks(bytes, chunkSize) == whole);

  size_t firstEsc = bytes.find('\x1b');
  Require(StartsWith(whole, PlainKeys(std::string_view(bytes).substr(0, firstEsc))));
  return 0;
}
