#include "records/record_reader.h"

#include <gtest/gtest.h>

#include <cctype>

#include "record_test_support.h"
#include "records/formats.h"

namespace {

using RecordReader = RecordTest;

// The format a reading holds before the line, to see what the reader changes.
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
    // Motorola data under 24- and 32-bit addresses, as srec_cat writes them.
    {Motorola, "S20800C0F0E05AFF0707", 10, 2},
    {Motorola, "S3090000C0F0E05AFF0706", 12, 2},
};

// The digits in lower case; the marks at the start stay as they are.
std::string LowerDigits(std::string line) {
  for (size_t i = 2; i < line.size(); ++i)
    line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  return line;
}

// The line read by itself, the reading before it holding format.
RecordResult ReadAlone(const std::string& line, RecordReading& reading,
                       RecordFormat format = kUntouchedFormat) {
  reading = RecordReading{format};
  return ReadRecordLine(line, reading);
}

TEST_F(RecordReader, ReadsTheExampleOfEachFormat) {
  for (const ExampleLine& example : kExampleLines) {
    // The writer's form, lower-case digits, and text after the checksum.
    for (const std::string& line :
         {example.line, LowerDigits(example.line), example.line + "  ; comment"}) {
      RecordReading reading;
      RecordResult record = ReadAlone(line, reading, example.format == Intel ? Motorola : Intel);
      EXPECT_EQ(record.kind, LineKind::Data) << line;
      EXPECT_EQ(record.data, kExampleData) << line;
      EXPECT_EQ(record.address, 0xC0F0) << line;
      EXPECT_EQ(reading.format, example.format) << line;
      EXPECT_TRUE(reading.recordSeen) << line;
    }
  }
}

struct ReadCase {
  std::string line;
  LineKind kind;
  RecordFormat format;  // after the line
  std::vector<uint8_t> data = {};
  uint16_t address = 0;  // of a data record
};

void ExpectRead(const ReadCase& c, RecordFormat before = kUntouchedFormat) {
  RecordReading reading;
  RecordResult record = ReadAlone(c.line, reading, before);
  EXPECT_EQ(record.kind, c.kind) << '"' << c.line << '"';
  EXPECT_EQ(record.data, c.data) << '"' << c.line << '"';
  if (c.kind == LineKind::Data) {
    EXPECT_EQ(record.address, c.address) << '"' << c.line << '"';
  }
  EXPECT_EQ(reading.format, c.format) << '"' << c.line << '"';
}

TEST_F(RecordReader, LinesWithoutData) {
  const ReadCase cases[] = {
      // Not recognised before any record: the format stays.
      {"", LineKind::Skipped, kUntouchedFormat},
      {"hello", LineKind::Skipped, kUntouchedFormat},
      {"s107C0F0E05AFF0708", LineKind::Skipped, kUntouchedFormat},
      {"S4030000FC", LineKind::Skipped, kUntouchedFormat},  // no Motorola type
      {"%476E3109614F2FC9F4", LineKind::Skipped, kUntouchedFormat},
      {"04C0F0:E0 5A", LineKind::Skipped, kUntouchedFormat},  // no blank at 3
      // Records of no cells: the header, a count, a start address.
      {"S00600004844521B", LineKind::Skipped, Motorola},
      {"S5030003F9", LineKind::Skipped, Motorola},
      {":0400000500000100F6", LineKind::Skipped, Intel},
      {":0400000300001000E9", LineKind::Skipped, Intel},
      {":020000040000FA", LineKind::Skipped, Intel},
      // End records, whatever their address or count.
      {":00000001FF", LineKind::End, Intel},
      {":00000001ff", LineKind::End, Intel},
      {":04C0F001E05AFF070B", LineKind::End, Intel},
      {"S9030000FC", LineKind::End, Motorola},
      {"S9031234B6", LineKind::End, Motorola},
      {"S804000100FA", LineKind::End, Motorola},
      {"S70500000100F9", LineKind::End, Motorola},
      {";00", LineKind::End, MosTechnology},
      {";0000010001", LineKind::End, MosTechnology},
      {";00C0F000B0", LineKind::End, MosTechnology},  // count 0 at C0F0h
      {"/00000000", LineKind::End, Tektronix},
      {"/0000000000", LineKind::End, Tektronix},
      {"/01000001", LineKind::End, Tektronix},  // srec_cat's, with a start address
      {"/1234004600", LineKind::End, Tektronix},
      // Records of count 0 are data records of no cells.
      {":00123400BA", LineKind::Data, Intel, {}, 0x1234},
      {"00 1234:0000", LineKind::Data, Elektor, {}, 0x1234},
      {"S1031234B6", LineKind::Data, Motorola, {}, 0x1234},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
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
      {"S10000FF" + std::string(2 * 253 + 2, '0'), LineKind::Data, Motorola,
       std::vector<uint8_t>(253), 0x00FF},
      {"S10100FE" + std::string(2 * 254 + 2, '0'), LineKind::Data, Motorola,
       std::vector<uint8_t>(254), 0x00FE},
      {"S10200FD" + std::string(2 * 255 + 2, '0'), LineKind::Data, Motorola,
       std::vector<uint8_t>(255), 0x00FD},
      // The Elektor separators are not looked at.
      {"04 C0F0:E0x5A-FF_07/0240", LineKind::Data, Elektor, kExampleData, 0xC0F0},
      // The first matching rule wins: a blank at 3 and a colon at 8 make
      // an Elektor line, whatever it begins with.
      {ElektorZeros("01 C0F0:", 1), LineKind::Data, Elektor, {0}, 0xC0F0},
      // Cells up to FFFFh under a wide address.
      {"S20600FFFE0102F9", LineKind::Data, Motorola, {1, 2}, 0xFFFE},
  };
  for (const ReadCase& c : cases) ExpectRead(c);
}

TEST_F(RecordReader, EachRecordSetsTheFormatAnew) {
  RecordReading reading;
  for (const ExampleLine& example : {kExampleLines[4], kExampleLines[0], kExampleLines[2]}) {
    ReadRecordLine(example.line, reading);
    EXPECT_EQ(reading.format, example.format);
  }
}

// Read one after the other: what the lines before leave for the next one.
struct SequenceCase {
  const char* name;
  std::vector<std::string> lines;
  RecordResult last;  // of the last line
};

TEST_F(RecordReader, LinesInTheLightOfTheLinesBefore) {
  const SequenceCase cases[] = {
      // An Intel base address moves the data records after it.
      {"LinearBaseZero", {":020000040000FA", ":01001000559A"}, {LineKind::Data, 0x0010, {0x55}}},
      {"SegmentBase", {":020000020100FB", ":01001000559A"}, {LineKind::Data, 0x1010, {0x55}}},
      {"LinearBaseAbove", {":020000040001F9", ":01001000559A"},
       {LineKind::Fault, 0, {}, LineFault::PastLastCell}},
      {"SegmentBaseAbove", {":020000021000EC", ":01001000559A"},
       {LineKind::Fault, 0, {}, LineFault::PastLastCell}},
      // The base applies to Intel records only.
      {"BaseAndMotorola", {":020000040001F9", "S107C0F0E05AFF0708"},
       {LineKind::Data, 0xC0F0, kExampleData}},
      // An end record of another format than the records before it is
      // passed over; of the same, it ends the file.
      {"AnotherFormatsEnd", {"S107C0F0E05AFF0708", ":00000001FF"}, {LineKind::Skipped}},
      {"TheFormatsOwnEnd", {"S107C0F0E05AFF0708", "S9030000FC"}, {LineKind::End}},
      // A line of no known format after the first record is a fault; a
      // blank one is not.
      {"UnknownAfterARecord", {"S00600004844521B", "hello"},
       {LineKind::Fault, 0, {}, LineFault::NoRecord}},
      {"TabAfterARecord", {"S00600004844521B", " \t "}, {LineKind::Skipped}},
      {"EmptyAfterARecord", {"S00600004844521B", ""}, {LineKind::Skipped}},
  };
  for (const SequenceCase& c : cases) {
    RecordReading reading;
    RecordResult record;
    for (const std::string& line : c.lines) record = ReadRecordLine(line, reading);
    EXPECT_EQ(record.kind, c.last.kind) << c.name;
    EXPECT_EQ(record.fault, c.last.fault) << c.name;
    EXPECT_EQ(record.data, c.last.data) << c.name;
    if (c.last.kind == LineKind::Data) {
      EXPECT_EQ(record.address, c.last.address) << c.name;
    }
  }
}

void ExpectFault(const std::string& line, LineFault fault) {
  RecordReading reading;
  RecordResult record = ReadAlone(line, reading);
  EXPECT_EQ(record.kind, LineKind::Fault) << '"' << line << '"';
  EXPECT_EQ(record.fault, fault) << '"' << line << '"';
  EXPECT_TRUE(record.data.empty()) << '"' << line << '"';
}

// Nothing of a faulty line is returned.
TEST_F(RecordReader, AnyChangedDataDigitIsAChecksumFault) {
  const std::string hexDigits = "0123456789ABCDEF";
  for (const ExampleLine& example : kExampleLines) {
    for (size_t byte = 0; byte < kExampleData.size(); ++byte) {
      for (size_t digit = 0; digit < 2; ++digit) {
        std::string line = example.line;
        char& c = line[example.firstDataDigit + byte * example.dataStep + digit];
        c = hexDigits[(hexDigits.find(c) + 1) % 16];
        ExpectFault(line, LineFault::Checksum);
      }
    }
  }
}

// A line that ends before the data and checksum its count calls for is
// cut, even where its missing fields, taken as zeros, would meet the
// checksum rule.
TEST_F(RecordReader, ALineCutBeforeItsLastFieldIsAFault) {
  struct WholeLine {
    std::string line;
    size_t recognisedFrom;  // the shortest prefix its format recognises
  };
  const WholeLine wholeLines[] = {
      {kExampleLines[0].line, 1}, {":00123400BA", 1},
      {kExampleLines[1].line, 8}, {"00 1234:0000", 8},
      {kExampleLines[2].line, 2}, {"S1031234B6", 2},
      {kExampleLines[3].line, 1},
      {kExampleLines[4].line, 1}, {"/12340046", 1},
      {kExampleLines[5].line, 1},
      {kExampleLines[6].line, 2}, {kExampleLines[7].line, 2},
  };
  for (const WholeLine& whole : wholeLines)
    for (size_t length = whole.recognisedFrom; length < whole.line.size(); ++length)
      ExpectFault(whole.line.substr(0, length), LineFault::Cut);
  for (const char* line : {
           ":1000F000",  // 16 zeros at F000h
           ":FF010000",  // 255 zeros
           "S113EC00",   // zeros at EC00h to EC0Fh
           "S10000FF",   // a Motorola count below 3, as a file's line holds it
           ";",
           "S1 C0F0:",   // Elektor, count "S1"
       })
    ExpectFault(line, LineFault::Cut);
}

TEST_F(RecordReader, ChangedAddressCountOrChecksum) {
  for (const char* line : {
           ":04C0F100E05AFF070C",       // Intel address
           ":04C0F000E05AFF070D",       // Intel checksum
           ":04C0F002E05AFF070C",       // Intel type
           "S107C0F0E05AFF0709",        // Motorola checksum
           "S20800C0F1E05AFF0707",      // an address byte of three
           ";04C0F1E05AFF0703F4",       // MOS Technology address
           "04 C0F0:E0 5A FF 07 0241",  // Elektor checksum
           "/C0F004B5E05AFF0740",       // Tektronix header only
           "/C0F004B4E05AFF0741",       // Tektronix data only
           "/C0F0041FE05AFF0740",       // Tektronix: digit-sum header, byte-sum data
           "/C0F004B4E05AFF0742",       // Tektronix: byte-sum header, digit-sum data
           "/01000002",                 // a Tektronix end record's header
           ":01000000G0FE",             // a non-digit caught by the sum
       })
    ExpectFault(line, LineFault::Checksum);
  ExpectFault("S108C0F0E05AFF0708", LineFault::Cut);  // Motorola count: the fields move past the end
}

// Lines whose checksum holds and that still name no cells of a chip.
TEST_F(RecordReader, FaultsTheChecksumLetsPass) {
  const std::pair<const char*, LineFault> cases[] = {
      // A character that is no hex digit still has a digit value: G0 is
      // 100h, whose low byte 0 meets the sum, and X in an Elektor address,
      // which no checksum covers.
      {":01000000G0FF", LineFault::NoHexDigit},
      {"01 1X10:55 0055", LineFault::NoHexDigit},
      {"/G0000000", LineFault::NoHexDigit},
      {":00000006FA", LineFault::IntelType},
      // A base of four bytes or of one: the shift would keep its low bits.
      {":0400000400010000F7", LineFault::IntelBase},
      {":0100000201FC", LineFault::IntelBase},
      // Cells past FFFFh, and cells that would wrap to 0000h.
      {"S20501000001F8", LineFault::PastLastCell},
      {"S3070000FFFF0102F7", LineFault::PastLastCell},
      {"S105FFFF0102F9", LineFault::PastLastCell},
      {":02FFFF000102FD", LineFault::PastLastCell},
  };
  for (const auto& [line, fault] : cases) ExpectFault(line, fault);
}

TEST_F(RecordReader, AWellFormedRecordNamesItsFormat) {
  for (const ExampleLine& example : kExampleLines)
    EXPECT_EQ(WellFormedRecord(example.line), example.format) << example.line;
  const struct {
    const char* line;
    RecordFormat format;
  } cases[] = {{"S00600004844521B", Motorola}, {":00000001FF", Intel}, {"/01000001", Tektronix},
               {"", Binary}, {"hello", Binary}, {"S107C0F0E05AFF0709", Binary}, {":0100", Binary},
               {":00000006FA", Binary}, {"\x7F" "ELF", Binary}};
  for (const auto& c : cases) EXPECT_EQ(WellFormedRecord(c.line), c.format) << c.line;
}

}  // namespace
