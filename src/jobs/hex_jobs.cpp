#include <algorithm>
#include <string>
#include <vector>

#include "hardware/card.h"
#include "jobs/burn_with_retry.h"
#include "jobs/dialogue.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "platform/terminal/console.h"
#include "platform/files/files.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/skipped_record.h"

namespace {

constexpr int32_t kGroupSize = 16;

// What a line of the burn's file brought, for the verdict.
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

void ReadHex() {
  WriteText("Lese Speicherzelle ");
  Tally.started = true;
  TextFile file;
  file.Create(Settings.FileName, Settings.FileFound);
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  int32_t group = Settings.StartAddress;  // may reach 65536: the walk ends
  WritingInto(file, [&] {
    do {
      // In 64 bits: with the most negative length, last - group would overflow.
      int64_t left = int64_t{last} - group + 1;
      int32_t size = static_cast<int32_t>(std::clamp<int64_t>(left, 0, kGroupSize));
      std::vector<uint8_t> bytes;
      for (int32_t cell = group; cell < group + size; ++cell) {
        ProgressStep(kReadProgressColumn, cell);
        bytes.push_back(ReadCell(static_cast<uint16_t>(cell)));
        ++Tally.cellsRead;
        EscTest();
      }
      file.WriteText(FormatRecord(Settings.Format, static_cast<uint16_t>(group), bytes));
      file.WriteLineEnd();
      group += size;
    } while (group <= last);
  });
  file.WriteText(EndRecord(Settings.Format));
  file.WriteLineEnd();
  file.Close();
  Tally.completed = true;
  WriteLine(", fertig.");
}

void BurnHex() {
  WriteText("Brenne Speicherzelle ");
  Tally.started = true;
  std::string previous;
  TextFile file;
  file.OpenForReading(Settings.FileName, Settings.FileFound);
  uint16_t address = 0;
  while (!file.AtEnd() && !IsEndRecord(previous, Settings.Format)) {
    previous = file.ReadLine();
    std::vector<uint8_t> data = ParseRecord(previous, address, Settings.Format);
    CountLine(previous, address, data.size());
    for (size_t i = 0; i < data.size(); ++i)
      BurnWithRetry(static_cast<uint16_t>(address + i), [&data, i] { return data[i]; });
  }
  Tally.endRecordMissing = !IsEndRecord(previous, Settings.Format) && !EndRecord(Settings.Format).empty();
  file.Close();
  Tally.completed = true;
  WriteLine(", fertig.");
}
