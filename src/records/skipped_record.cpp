/*
 * Sorts lines that no format recognises by the kind of data lost with them.
 */
#include "records/skipped_record.h"

#include "records/formats.h"
#include "records/hex_text.h"
#include "records/record_fields.h"

SkippedRecord SkippedRecordKind(std::string_view line) {
  // This goes first because a line like "S2 0000:" is recognised as Elektor and is not skipped.
  if (DetectFormat(line) != nullptr) return SkippedRecord::None;
  if (line.starts_with("S2") || line.starts_with("S3")) return SkippedRecord::WideMotorola;
  bool extended = line.starts_with(':') && (Field(line, 8, 2) == "02" || Field(line, 8, 2) == "04");
  if (extended && HexValue(Field(line, 10, 4)) != 0) return SkippedRecord::IntelExtendedAddress;
  return SkippedRecord::None;
}
