/*
 * Looks up the format's facts and lets them build the record line or supply the end record.
 */
#include "records/record_writer.h"

#include "platform/run/program_end.h"
#include "records/formats.h"

std::string FormatRecord(RecordFormat format, uint16_t address, const std::vector<uint8_t>& data) {
  const FormatFacts& facts = FactsOf(format);
  // Must precede write, which narrows the count to one byte: 256 bytes would give a MOS Technology
  // count of 00.
  if (data.size() > facts.maxDataBytes)
    ConsistencyStop("record of " + std::to_string(data.size()) + " bytes, format " +
                    std::to_string(format) + " takes " + std::to_string(facts.maxDataBytes));
  return facts.write(address, data);
}

std::string EndRecord(RecordFormat format) { return std::string(FactsOf(format).endRecord); }
