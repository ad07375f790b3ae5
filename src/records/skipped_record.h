#pragma once
#include <string_view>

// Lines that the reader skips although they may carry what the EPROM was
// meant to get: only their kind is told, so that the run can say so.
enum class SkippedRecord {
  None,                  // burnt, harmless, or no record at all
  WideMotorola,          // S2 or S3: data under a 24- or 32-bit address
  IntelExtendedAddress,  // type 02 or 04 with an address other than 0
};

SkippedRecord SkippedRecordKind(std::string_view line);
