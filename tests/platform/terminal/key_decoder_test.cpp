/*
 * Checks how bytes from a terminal become key codes: a plain byte gives itself, a special key
 * gives 0 and a scan code, and an unknown sequence gives nothing. DecodeKeys returns the codes
 * together with the number of bytes it used up. Its second argument says whether more bytes may
 * come; if so, an unfinished sequence stays unconsumed for the next call. The tables feed complete
 * input through both settings and cut input through one after the other, and the last test plays a
 * reader that collects bytes one at a time.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

// One input and the codes it gives once no more bytes are expected. The second test derives its
// own expectation from the same codes.
struct KeyCase {
  std::string name;
  std::string bytes;
  Codes codes;
};

// Makes control bytes readable in failure messages: Esc becomes <ESC>, and a carriage return
// becomes <13>. The cast matters where char is signed, as a byte such as 0xc3 would be negative
// there and pass for a control byte.
std::string Printable(const std::string& bytes) {
  std::string text;
  for (char byte : bytes) {
    if (byte == '\x1b') {
      text += "<ESC>";
    } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) {
      text += "<" + std::to_string(static_cast<unsigned char>(byte)) + ">";
    } else {
      text += byte;
    }
  }
  return text;
}

// GoogleTest finds this by its name and argument type and uses it to print the parameter of a
// failed case.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name << ": " << Printable(c.bytes); }

// Complete input, decoded after the wait: everything is used up.
class CompleteInputTest : public testing::TestWithParam<KeyCase> {};

TEST_P(CompleteInputTest, GivesKeyCodes) {
  const KeyCase& c = GetParam();
  DecodedKeys decoded = DecodeKeys(c.bytes, false);
  EXPECT_EQ(decoded.codes, c.codes);
  // Bytes that give no key must count as consumed too, or a reader would meet them again at its
  // next decode.
  EXPECT_EQ(decoded.consumed, c.bytes.size());
}

// A complete sequence needs no wait: while more may come it decodes alike,
// only an Esc at the very end is held back.
TEST_P(CompleteInputTest, NeedsNoWaitButForATrailingEsc) {
  const KeyCase& c = GetParam();
  bool trailingEsc = !c.bytes.empty() && c.bytes.back() == '\x1b';
  Codes codes = c.codes;
  // The held-back Esc is the last code, 27. For two Escs the codes shrink from {27, 27} to {27},
  // and one byte of the two is consumed.
  if (trailingEsc) codes.pop_back();
  DecodedKeys decoded = DecodeKeys(c.bytes, true);
  EXPECT_EQ(decoded.codes, codes);
  EXPECT_EQ(decoded.consumed, c.bytes.size() - (trailingEsc ? 1 : 0));
}

// The name becomes part of the test's name, so it must be unique within its group and hold only
// letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

// The NUL case gives its length, since a string built from the bare literal would be empty. "\x1b"
// and "a" are separate literals because the hex escape would otherwise take in the a as a further
// digit.
INSTANTIATE_TEST_SUITE_P(PlainBytes, CompleteInputTest, testing::Values(
    KeyCase{"Letters", "aZ", {'a', 'Z'}},
    KeyCase{"Enter", "\r", {13}},
    KeyCase{"LineFeed", "\n", {10}},
    KeyCase{"Backspace", "\x7f", {127}},
    KeyCase{"ControlC", "\x03", {3}},
    KeyCase{"HighByte", "\xc3\xa4", {0xc3, 0xa4}},
    KeyCase{"NulIsControlAt", std::string("\0", 1), {0, 3}},
    KeyCase{"LoneEsc", "\x1b", {27}},
    KeyCase{"EscThenLetter", "\x1b" "a", {27, 'a'}},
    KeyCase{"EscThenEnter", "\x1b\r", {27, 13}},
    KeyCase{"TwoEscs", "\x1b\x1b", {27, 27}},
    KeyCase{"EscBeforeArrow", "\x1b\x1b[A", {27, 0, 72}}),
    CaseName);

// Several spellings lead to one key: Home comes as ESC [ H, ESC O H, ESC [ 1 ~ or ESC [ 7 ~, and
// each gives 0, 71.
INSTANTIATE_TEST_SUITE_P(CursorKeys, CompleteInputTest, testing::Values(
    KeyCase{"CsiUp", "\x1b[A", {0, 72}},
    KeyCase{"CsiDown", "\x1b[B", {0, 80}},
    KeyCase{"CsiRight", "\x1b[C", {0, 77}},
    KeyCase{"CsiLeft", "\x1b[D", {0, 75}},
    KeyCase{"Ss3Up", "\x1bOA", {0, 72}},
    KeyCase{"Ss3Down", "\x1bOB", {0, 80}},
    KeyCase{"Ss3Right", "\x1bOC", {0, 77}},
    KeyCase{"Ss3Left", "\x1bOD", {0, 75}},
    KeyCase{"CsiHome", "\x1b[H", {0, 71}},
    KeyCase{"CsiEnd", "\x1b[F", {0, 79}},
    KeyCase{"Ss3Home", "\x1bOH", {0, 71}},
    KeyCase{"Ss3End", "\x1bOF", {0, 79}},
    KeyCase{"TildeHome", "\x1b[1~", {0, 71}},
    KeyCase{"TildeInsert", "\x1b[2~", {0, 82}},
    KeyCase{"TildeDelete", "\x1b[3~", {0, 83}},
    KeyCase{"TildeEnd", "\x1b[4~", {0, 79}},
    KeyCase{"TildePageUp", "\x1b[5~", {0, 73}},
    KeyCase{"TildePageDown", "\x1b[6~", {0, 81}},
    KeyCase{"RxvtHome", "\x1b[7~", {0, 71}},
    KeyCase{"RxvtEnd", "\x1b[8~", {0, 79}},
    KeyCase{"ShiftTab", "\x1b[Z", {0, 15}}),
    CaseName);

// Neither side of the mapping is an even run, so it cannot be computed by one offset: the tilde
// numbers jump from 15 to 17 and from 21 to 23, and the scan codes from 68 for F10 to 133 for F11.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, CompleteInputTest, testing::Values(
    KeyCase{"Ss3F1", "\x1bOP", {0, 59}},
    KeyCase{"Ss3F2", "\x1bOQ", {0, 60}},
    KeyCase{"Ss3F3", "\x1bOR", {0, 61}},
    KeyCase{"Ss3F4", "\x1bOS", {0, 62}},
    KeyCase{"TildeF1", "\x1b[11~", {0, 59}},
    KeyCase{"TildeF4", "\x1b[14~", {0, 62}},
    KeyCase{"TildeF5", "\x1b[15~", {0, 63}},
    KeyCase{"TildeF6", "\x1b[17~", {0, 64}},
    KeyCase{"TildeF7", "\x1b[18~", {0, 65}},
    KeyCase{"TildeF8", "\x1b[19~", {0, 66}},
    KeyCase{"TildeF9", "\x1b[20~", {0, 67}},
    KeyCase{"TildeF10", "\x1b[21~", {0, 68}},
    KeyCase{"TildeF11", "\x1b[23~", {0, 133}},
    KeyCase{"TildeF12", "\x1b[24~", {0, 134}},
    KeyCase{"LinuxF1", "\x1b[[A", {0, 59}},
    KeyCase{"LinuxF3", "\x1b[[C", {0, 61}},
    KeyCase{"LinuxF5", "\x1b[[E", {0, 63}}),
    CaseName);

// Shift, Ctrl and Alt give the plain key.
INSTANTIATE_TEST_SUITE_P(Modifiers, CompleteInputTest, testing::Values(
    KeyCase{"CtrlUp", "\x1b[1;5A", {0, 72}},
    KeyCase{"ShiftEnd", "\x1b[1;2F", {0, 79}},
    KeyCase{"AltDelete", "\x1b[3;3~", {0, 83}},
    KeyCase{"CtrlF5", "\x1b[15;5~", {0, 63}},
    KeyCase{"ShiftF1", "\x1b[1;2P", {0, 59}},
    KeyCase{"Ss3WithModifier", "\x1bO5D", {0, 75}},
    KeyCase{"RxvtShiftUp", "\x1b[a", {0, 72}},
    KeyCase{"RxvtCtrlLeft", "\x1bOd", {0, 75}},
    KeyCase{"RxvtCtrlPageUp", "\x1b[5^", {0, 73}},
    KeyCase{"RxvtShiftF12", "\x1b[24$", {0, 134}}),
    CaseName);

// Keypad keys in application mode stand for their characters.
INSTANTIATE_TEST_SUITE_P(Keypad, CompleteInputTest, testing::Values(
    KeyCase{"Enter", "\x1bOM", {13}},
    KeyCase{"Digits", "\x1bOp\x1bOy", {'0', '9'}},
    KeyCase{"Minus", "\x1bOm", {'-'}}),
    CaseName);

// Unknown sequences and terminal reports give no key, and nothing after them
// is lost.
INSTANTIATE_TEST_SUITE_P(Swallowed, CompleteInputTest, testing::Values(
    KeyCase{"UnknownTilde", "\x1b[99~x", {'x'}},
    KeyCase{"ShiftF1Vt220", "\x1b[25~", {}},
    KeyCase{"KeypadFive", "\x1b[E", {}},
    KeyCase{"UnknownSs3", "\x1bOE", {}},
    KeyCase{"UnknownLinuxForm", "\x1b[[Z", {}},
    KeyCase{"DeviceAttributes", "\x1b[?1;2c", {}},
    KeyCase{"PrivateWithArrowLetter", "\x1b[?5A", {}},
    KeyCase{"CursorReport", "\x1b[12;40R", {}},
    KeyCase{"BracketedPaste", "\x1b[200~ab\x1b[201~", {'a', 'b'}},
    KeyCase{"HugeParameter", "\x1b[99999999999~", {}},
    KeyCase{"BrokenByControl", "\x1b[1\r", {13}},
    KeyCase{"BrokenByEsc", "\x1b[1\x1b[B", {0, 80}},
    KeyCase{"Ss3BrokenByControl", "\x1bO\r", {13}}),
    CaseName);

// Sequences must end exactly where the next key starts: the b after ESC [ A and the carriage
// return after ESC O P are keys of their own, and the Esc at the end counts as 27 because no more
// bytes come.
TEST(KeyDecoderTest, DecodesAMixedRun) {
  std::string input = "a\x1b[Ab\x1bOP\r\x1b[6~\x1b";
  DecodedKeys decoded = DecodeKeys(input, false);
  EXPECT_EQ(decoded.codes, (Codes{'a', 0, 72, 'b', 0, 59, 13, 0, 81, 27}));
  EXPECT_EQ(decoded.consumed, input.size());
}

// codesAfter is the result of decoding the whole input again, not just what the wait added: "ab"
// and an Esc give a, b before and a, b, 27 after.
struct WaitCase {
  std::string name;
  std::string bytes;
  Codes codesBefore;      // while more may come
  size_t consumedBefore;  // while more may come
  Codes codesAfter;       // once the wait has passed
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name << ": " << Printable(c.bytes); }

// An Esc at the end or a sequence cut short waits for more bytes; once the
// wait has passed a lone Esc is the key, but the start of a sequence never is.
class WaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, HoldsBackTheStartOfASequence) {
  const WaitCase& c = GetParam();
  DecodedKeys waiting = DecodeKeys(c.bytes, true);
  EXPECT_EQ(waiting.codes, c.codesBefore);
  EXPECT_EQ(waiting.consumed, c.consumedBefore);

  // The second call gets the same full bytes, so it repeats the earlier codes. The unfinished
  // start is now used up although it gives no key.
  DecodedKeys after = DecodeKeys(c.bytes, false);
  EXPECT_EQ(after.codes, c.codesAfter);
  EXPECT_EQ(after.consumed, c.bytes.size());
}

// In the last case the arrow takes three bytes and gives 0, 72, while the two bytes of the next
// start wait. After the wait they are dropped without a code.
INSTANTIATE_TEST_SUITE_P(Incomplete, WaitTest, testing::Values(
    WaitCase{"LoneEsc", "\x1b", {}, 0, {27}},
    WaitCase{"EscAfterKeys", "ab\x1b", {'a', 'b'}, 2, {'a', 'b', 27}},
    WaitCase{"CsiStart", "\x1b[", {}, 0, {}},
    WaitCase{"Ss3Start", "\x1bO", {}, 0, {}},
    WaitCase{"ModifiedArrowCut", "\x1b[1;5", {}, 0, {}},
    WaitCase{"TildeCut", "x\x1b[15", {'x'}, 1, {'x'}},
    WaitCase{"LinuxFormCut", "\x1b[[", {}, 0, {}},
    WaitCase{"ArrowThenCut", "\x1b[A\x1b[", {0, 72}, 3, {0, 72}}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

// Bytes of an arrow key arriving one by one, each decode seeing what came so
// far: no decode gives an Esc, and the arrow comes out once.
TEST(KeyDecoderTest, ArrowSplitAcrossReadsIsNoEsc) {
  for (std::string sequence : {"\x1b[A", "\x1bOB", "\x1b[1;5C", "\x1b[24~"}) {
    std::string pending;
    Codes codes;
    for (char byte : sequence) {
      pending += byte;
      DecodedKeys decoded = DecodeKeys(pending, true);
      codes.insert(codes.end(), decoded.codes.begin(), decoded.codes.end());
      // Only consumed bytes leave the buffer, as a reader has to do it. For ESC [ A the first two
      // rounds consume nothing, and the third gives 0, 72 and empties it.
      pending.erase(0, decoded.consumed);
    }
    EXPECT_TRUE(pending.empty()) << Printable(sequence);
    // This must stop the test on a wrong size, because the next lines index both codes.
    ASSERT_EQ(codes.size(), 2u) << Printable(sequence);
    EXPECT_EQ(codes[0], 0) << Printable(sequence);
    EXPECT_NE(codes[1], 27) << Printable(sequence);
  }
}

}  // namespace
