#include "jobs/file_walk.h"

#include <string>
#include <vector>

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/skipped_record.h"

namespace {

void WalkRange(const CellStep& step, const std::function<uint8_t()>& nextByte) {
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  for (int32_t cell = Settings.StartAddress; cell <= last; ++cell)
    step(static_cast<uint16_t>(cell), nextByte);
}

// What a line of the file brought, for the verdict.
void CountLine(const std::string& line, uint16_t address, size_t dataBytes) {
  if (dataBytes > 0) {
    ++Tally.dataRecords;
    if (address + dataBytes - 1 > size_t{kLastCell}) ++Tally.wrappedRecords;
    return;
  }
  switch (SkippedRecordKind(line)) {
    case SkippedRecord::WideMotorola: ++Tally.wideRecords; break;
    case SkippedRecord::IntelExtendedAddress: ++Tally.extendedAddresses; break;
    case SkippedRecord::None: break;
  }
}

}  // namespace

void WalkBinaryImage(const CellStep& step) {
  if (Settings.StreamedImage) {
    // Length is the image's size, set with it.
    size_t next = 0;
    WalkRange(step, [&next] { return (*Settings.StreamedImage)[next++]; });
    return;
  }
  ByteFile file;
  file.OpenForReading(Settings.FileName, JobFileFound());
  WalkRange(step, [&file] { return file.ReadByte(); });
  file.Close();
}

void WalkHexRecords(const CellStep& step) {
  std::string previous;
  TextFile file;
  file.OpenForReading(Settings.FileName, JobFileFound());
  uint16_t address = 0;
  while (!file.AtEnd() && !IsEndRecord(previous, Settings.Format)) {
    previous = file.ReadLine();
    std::vector<uint8_t> data = ParseRecord(previous, address, Settings.Format);
    CountLine(previous, address, data.size());
    for (size_t i = 0; i < data.size(); ++i)
      step(static_cast<uint16_t>(address + i), [&data, i] { return data[i]; });
  }
  Tally.endRecordMissing = !IsEndRecord(previous, Settings.Format) && !EndRecord(Settings.Format).empty();
  file.Close();
}
