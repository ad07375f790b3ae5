#include "records/record_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include "record_test_support.h"

namespace {

using RecordReader = RecordTest;

// Address and format before a line is read, to see what the reader changes.
constexpr uint16_t kUntouchedAddress = 0xBEEF;
constexpr RecordFormat kUntouchedFormat = Tektronix;

struct ExampleLine {
  RecordFormat format;
  std::string line;
  size_t firstDataDigit;  // 0-based
  size_t dataStep;        // characters from one data byte to the next
};

const ExampleLine kExampleLines[] = {
    {Intel, ":04C0F000E05AFF070C", 9, 2},
    {Elektor, "04 C0F0:E0 5A FF 07 0240", 8, 3},
    {Motorola, "S107C0F0E05AFF0708", 8, 2},
    {MosTechnology, ";04C0F0E05AFF0703F4", 7, 2},
    {Tektronix, "/C0F004B4E05AFF0740", 9, 2},
    // The standard Tektronix sums, of the single hex digits, as other tools write them.
    {Tektronix, "/C0F0041FE05AFF0742", 9, 2},
};

// The digits in lower case; the marks at the start stay as they are.
std::string LowerDigits(std::string line) {
  for (size_t i = 2; i < line.size(); ++i)
    line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  return line;
}

TEST_F(RecordReader, ReadsTheExampleOfEachFormat) {
  for (const ExampleLine& example : kExampleLines) {
    // The writer's form, lower-case digits, and text after the checksum.
    for (const std::string& line :
         {example.line, LowerDigits(example.line), example.line + "  ; comment"}) {
      uint16_t address = kUntouchedAddress;
      RecordFormat format = example.format == Intel ? Motorola : Intel;
      EXPECT_EQ(ParseRecord(line, address, format), kExampleData) << line;
      EXPECT_EQ(address, 0xC0F0) << line;
      EXPECT_EQ(format, example.format) << line;
    }
  }
}

struct ReadCase {
  std::string line;
  std::vector<uint8_t> data;
  uint16_t address;     // after the line
  RecordFormat format;  // after the line
};

TEST_F(RecordReader, LinesWithoutData) {
  const ReadCase cases[] = {
      // Not recognised: address and format stay.
      {"", {}, kUntouchedAddress, kUntouchedFormat},
      {"hello", {}, kUntouchedAddress, kUntouchedFormat},
      {"s107C0F0E05AFF0708", {}, kUntouchedAddress, kUntouchedFormat},
      {":04C0F001E05AFF070B", {}, kUntouchedAddress, kUntouchedFormat},   // record type 01
      {":00000001FF", {}, kUntouchedAddress, kUntouchedFormat},
      {"S00600004844521B", {}, kUntouchedAddress, kUntouchedFormat},
      {"S208C0F0E05AFF0708", {}, kUntouchedAddress, kUntouchedFormat},
      {"S9030000FC", {}, kUntouchedAddress, kUntouchedFormat},
      {"04C0F0:E0 5A", {}, kUntouchedAddress, kUntouchedFormat},          // no blank at 3
      // Recognised end records: only the format changes.
      {";00", {}, kUntouchedAddress, MosTechnology},
      {";0000010001", {}, kUntouchedAddress, MosTechnology},
      {";00C0F000B0", {}, kUntouchedAddress, MosTechnology},              // count 0 at C0F0h
      {"/00000000", {}, kUntouchedAddress, Tektronix},
      {"/0000000000", {}, kUntouchedAddress, Tektronix},
      // Records of count 0 set the address.
      {":00123400BA", {}, 0x1234, Intel},
      {"00 1234:0000", {}, 0x1234, Elektor},
      {"S1031234B6", {}, 0x1234, Motorola},
      {"/1234004600", {}, 0x1234, Tektronix},
  };
  for (const ReadCase& c : cases) {
    uint16_t address = kUntouchedAddress;
    RecordFormat format = kUntouchedFormat;
    EXPECT_EQ(ParseRecord(c.line, address, format), c.data) << '"' << c.line << '"';
    EXPECT_EQ(address, c.address) << '"' << c.line << '"';
    EXPECT_EQ(format, c.format) << '"' << c.line << '"';
  }
}

// An Elektor line of count zero bytes, each with its blank, and the checksum.
std::string ElektorZeros(const std::string& head, size_t count) {
  std::string line = head;
  for (size_t i = 0; i < count; ++i) line += "00 ";
  return line + "0000";
}

TEST_F(RecordReader, AcceptsWhatTheWriterNeverWrites) {
  const ReadCase cases[] = {
      // Motorola counts below 3 wrap to 253..255 bytes, on a line long
      // enough to hold them. A file's lines never are (255 characters at
      // most): there such a record is cut, see below.
      {"S10000FF" + std::string(2 * 253 + 2, '0'), std::vector<uint8_t>(253), 0x00FF, Motorola},
      {"S10100FE" + std::string(2 * 254 + 2, '0'), std::vector<uint8_t>(254), 0x00FE, Motorola},
      {"S10200FD" + std::string(2 * 255 + 2, '0'), std::vector<uint8_t>(255), 0x00FD, Motorola},
      // A character that is no hex digit is just a digit value: G0 is 100h,
      // whose low byte is 0.
      {":01000000G0FF", {0x00}, 0x0000, Intel},
      // The Elektor separators are not looked at.
      {"04 C0F0:E0x5A-FF_07/0240", kExampleData, 0xC0F0, Elektor},
      // The first matching rule wins: a blank at 3 and a colon at 8 make
      // an Elektor line, whatever it begins with. Its count "S1" is C1h.
      {ElektorZeros("S1 C0F0:", 0xC1), std::vector<uint8_t>(0xC1), 0xC0F0, Elektor},
  };
  for (const ReadCase& c : cases) {
    uint16_t address = kUntouchedAddress;
    RecordFormat format = kUntouchedFormat;
    EXPECT_EQ(ParseRecord(c.line, address, format), c.data) << c.line;
    EXPECT_EQ(address, c.address) << c.line;
    EXPECT_EQ(format, c.format) << c.line;
  }
}

TEST_F(RecordReader, EachLineSetsTheFormatAnew) {
  uint16_t address = 0;
  RecordFormat format = Intel;
  for (const ExampleLine& example : {kExampleLines[4], kExampleLines[0], kExampleLines[2]}) {
    ParseRecord(example.line, address, format);
    EXPECT_EQ(format, example.format);
  }
  ParseRecord("garbage", address, format);
  EXPECT_EQ(format, Motorola);
}

struct EndCase {
  std::string line;
  RecordFormat format;
  bool isEnd;
};

TEST_F(RecordReader, EndRecords) {
  const EndCase cases[] = {
      {":00000001FF", Intel, true},
      {":00000001FF\x1a", Intel, true},
      {":00000001ff", Intel, false},  // case matters
      {":00000001FF", Motorola, false},
      {":0000000", Intel, false},
      {"S9030000FC", Motorola, true},
      {"S9031234B6", Motorola, false},  // another start address
      {";00", MosTechnology, true},
      {";0000010001", MosTechnology, true},
      {";0", MosTechnology, false},
      {";", MosTechnology, false},
      {"/00000000", Tektronix, true},
      {"/0000000000", Tektronix, true},
      {"/0000000", Tektronix, false},
      {"", Intel, false},
      {"", Elektor, false},
      {"00 0000:0000", Elektor, false},
  };
  for (const EndCase& c : cases)
    EXPECT_EQ(IsEndRecord(c.line, c.format), c.isEnd) << c.line << " format " << int(c.format);
  for (const EndCase& c : cases) {
    if (c.line.empty()) continue;
    EXPECT_FALSE(IsEndRecord(c.line, Elektor)) << c.line;
  }
}

TEST_F(RecordReader, EndTestOfANonTextFormatStops) {
  for (RecordFormat format : {Binary, RecordFormat{6}})
    EXPECT_EQ(EndOf([&] { IsEndRecord(":00000001FF", format); }).code, kExitConsistencyStop);
}

// Nothing of the line is returned; the report names the line as read.
class ChecksumFailure : public RecordReader {
 protected:
  void ExpectReported(const std::string& line) {
    screen_.output.clear();
    uint16_t address = 0;
    RecordFormat format = Intel;
    EXPECT_EQ(EndOf([&] { ParseRecord(line, address, format); }).code, kExitRefused)
        << line;
    EXPECT_EQ(ConsoleOutput(), "CRC-Summe falsch in:\r\n" + line + "\r\n");
  }
};

TEST_F(ChecksumFailure, AnyChangedDataDigitIsReported) {
  const std::string hexDigits = "0123456789ABCDEF";
  for (const ExampleLine& example : kExampleLines) {
    for (size_t byte = 0; byte < kExampleData.size(); ++byte) {
      for (size_t digit = 0; digit < 2; ++digit) {
        std::string line = example.line;
        char& c = line[example.firstDataDigit + byte * example.dataStep + digit];
        c = hexDigits[(hexDigits.find(c) + 1) % 16];
        ExpectReported(line);
      }
    }
  }
}

// A line that ends before the data and checksum its count calls for is
// reported, even where its missing fields, taken as zeros, would meet the
// checksum rule.
TEST_F(ChecksumFailure, ALineCutBeforeItsLastFieldIsReported) {
  struct WholeLine {
    std::string line;
    size_t recognisedFrom;  // the shortest prefix its format recognises
  };
  const WholeLine wholeLines[] = {
      {kExampleLines[0].line, 9}, {":00123400BA", 9},
      {kExampleLines[1].line, 8}, {"00 1234:0000", 8},
      {kExampleLines[2].line, 2}, {"S1031234B6", 2},
      {kExampleLines[3].line, 1},
      {kExampleLines[4].line, 1}, {"/1234004600", 1},
      {kExampleLines[5].line, 1},
  };
  for (const WholeLine& whole : wholeLines)
    for (size_t length = whole.recognisedFrom; length < whole.line.size(); ++length)
      ExpectReported(whole.line.substr(0, length));
  for (const char* line : {
           ":1000F000",  // 16 zeros at F000h
           ":FF010000",  // 255 zeros
           "S113EC00",   // zeros at EC00h to EC0Fh
           "S10000FF",   // a Motorola count below 3, as a file's line holds it
           ";",
           "S1 C0F0:",   // Elektor, count C1h
       })
    ExpectReported(line);
}

TEST_F(ChecksumFailure, ChangedAddressCountOrChecksum) {
  ExpectReported(":04C0F100E05AFF070C");       // Intel address
  ExpectReported(":04C0F000E05AFF070D");       // Intel checksum
  ExpectReported("S107C0F0E05AFF0709");        // Motorola checksum
  ExpectReported("S108C0F0E05AFF0708");        // Motorola count, fields move
  ExpectReported(";04C0F1E05AFF0703F4");       // MOS Technology address
  ExpectReported("04 C0F0:E0 5A FF 07 0241");  // Elektor checksum
  ExpectReported("/C0F004B5E05AFF0740");       // Tektronix header only
  ExpectReported("/C0F004B4E05AFF0741");       // Tektronix data only
  ExpectReported("/C0F0041FE05AFF0740");       // Tektronix: digit-sum header, byte-sum data
  ExpectReported("/C0F004B4E05AFF0742");       // Tektronix: byte-sum header, digit-sum data
  ExpectReported(":01000000G0FE");             // a non-digit caught by the sum
}

}  // namespace
