#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_format.h"
#include "records/record_line.h"

// Everything the writer and the reader know of one text format. Each format
// keeps its facts in its own file (format_intel.cpp and so on), so its
// layout, checksum and record types are read in one place.
struct FormatFacts {
  RecordFormat format;
  // The longest block the writer takes; it keeps every line within 255
  // characters. The reader takes counts up to 255.
  size_t maxDataBytes;
  // The writer's; empty when the format has none.
  std::string_view endRecord;
  // Whether the line's fixed characters mark it as this format.
  bool (*recognises)(std::string_view line);
  // One record line; data holds at most maxDataBytes.
  std::string (*write)(uint16_t address, const std::vector<uint8_t>& data);
  // Decodes a recognised line: a line that ends before the fields its count
  // calls for is cut, then the checksum is tested, then the fields' digits.
  // What follows the last checksum is not looked at.
  ParsedLine (*read)(std::string_view line);
};

extern const FormatFacts kIntelFacts;
extern const FormatFacts kElektorFacts;
extern const FormatFacts kMotorolaFacts;
extern const FormatFacts kMosTechnologyFacts;
extern const FormatFacts kTektronixFacts;

// The facts of a text format; Binary or any value above 5 is a consistency
// stop, since callers only ask for text formats.
const FormatFacts& FactsOf(RecordFormat format);

// The first format, in detection order, that recognises the line; null when
// none does.
const FormatFacts* DetectFormat(std::string_view line);
