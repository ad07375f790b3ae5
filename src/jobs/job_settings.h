#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hardware/chip_types.h"
#include "records/record_format.h"

// The one record of a job's parameters: filled by the command line, read by
// the preparation and the jobs. The walk of a hex file (a burn's, a
// verify's) rewrites Format from each line. What the existence test found
// under FileName is held by the files room (JobFileFound).
struct JobSettings {
  uint16_t PortBase = 0;
  uint8_t Slot = 0;
  RecordFormat Format = Binary;
  char Command = 0;
  std::string FileName;
  uint16_t StartAddress = 0;
  uint8_t BurnTime = 0;
  int32_t Length = 0;
  // A burn's algorithm: one pulse of BurnTime per cell, another on W; or,
  // when intelligent, the chip read first and pulses of BurnTime until the
  // cell holds, at most MostPulses, then one of OverprogramFactor times
  // their sum.
  bool Intelligent = false;
  // The chip's type when one was named: its cells bound every range.
  std::optional<ChipType> Chip;
  uint8_t MostPulses = 25;
  uint8_t OverprogramFactor = 3;
  // How often a read, verify or blank check reads each cell: 1, or more
  // for an old chip whose weak cells may read differently each time.
  int Reads = 1;
  // A binary burn's image whose file has no size (a pipe, a FIFO, a
  // device): read whole by the command line, burnt from here; none when the
  // job reads its file itself.
  std::optional<std::vector<uint8_t>> StreamedImage;
};

extern JobSettings Settings;

// The read counts the leading option --reads=N takes.
constexpr int kFewestReads = 1;
constexpr int kMostReads = 9;

// The highest cell of the largest EPROM, 64 KB.
constexpr int32_t kLastCell = 65535;
// One byte more than the largest EPROM holds: an image that long is refused
// by the 64 KB check from any start, and no start added to it wraps.
constexpr int32_t kMoreThanFits = kLastCell + 2;

// The last cell of a range, StartAddress + Length - 1 in 32-bit two's
// complement arithmetic; below StartAddress when the range is empty.
int32_t LastCell(uint16_t startAddress, int32_t length);
