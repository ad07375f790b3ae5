#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_format.h"

// Everything the writer and the reader know of one text format. Each format
// keeps its facts in its own file (format_intel.cpp and so on), so its
// layout, checksum and end record are read in one place.
struct FormatFacts {
  RecordFormat format;
  // The longest block the writer takes; it keeps every line within 255
  // characters. The reader takes counts up to 255.
  size_t maxDataBytes;
  // Empty when the format has none.
  std::string_view endRecord;
  // Whether the line's fixed characters mark it as this format.
  bool (*recognises)(std::string_view line);
  // The characters a recognised line needs for the fields its count calls
  // for, through the last checksum; what follows them is not looked at.
  size_t (*recordLength)(std::string_view line);
  // One record line; data holds at most maxDataBytes.
  std::string (*write)(uint16_t address, const std::vector<uint8_t>& data);
  // Decodes a recognised line that holds its fields. The address is stored as soon as it is read;
  // gives false, with data left incomplete, when the checksum fails.
  bool (*read)(std::string_view line, uint16_t& address, std::vector<uint8_t>& data);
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
