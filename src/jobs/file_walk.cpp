/*
 * Walks a job's file and calls step once for each cell, either over the chosen range of a binary
 * image or over the data of a hex file's records. The step gets a function that yields the byte,
 * so it decides when the byte is taken. The same line walk serves a job and, with a step that does
 * nothing, a check of the whole file.
 */
#include "jobs/file_walk.h"

#include <string>

#include "jobs/file_fault.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "records/record_reader.h"
#include "records/record_writer.h"

namespace {

// The images read their bytes in sequence, so step must call nextByte exactly once per cell; a
// second call would take the next cell's byte.
void WalkRange(const CellStep& step, const std::function<uint8_t()>& nextByte) {
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  for (int32_t cell = Settings.StartAddress; cell <= last; ++cell)
    step(static_cast<uint16_t>(cell), nextByte);
}

NoDataKind WhyNoData(const RecordReading& reading, const std::string& firstLine) {
  if (reading.recordSeen) return NoDataKind::NoCell;
  return firstLine.starts_with('%') ? NoDataKind::ExtendedTektronix : NoDataKind::NoRecord;
}

// A record cut where the line was cut on reading is too long, not short.
LineFault FaultOf(const RecordResult& record, const TextFile& file) {
  return record.fault == LineFault::Cut && file.LastLineCut() ? LineFault::TooLong : record.fault;
}

// With the chip's type named, a record past its last cell would wrap onto
// its low cells.
bool PassesChip(const RecordResult& record) {
  // The sum is one past the record's last cell, so equality still fits: on a 2764, 16 bytes at
  // 1FF0h end at 2000h and fit, 17 do not.
  return Settings.Chip && !record.data.empty() && record.address + record.data.size() > Settings.Chip->size;
}

// Gives whether the file ended with its end record.
bool WalkLines(const CellStep& step, RecordFormat& format) {
  TextFile file;
  file.OpenForReading(Settings.FileName, JobFileFound());
  RecordReading reading{format};
  std::string firstLine;
  size_t lineNumber = 0;
  bool anyData = false;
  bool ended = false;
  // Lines behind the end record are not read.
  while (!ended && !file.AtEnd()) {
    std::string line = file.ReadLine();
    if (++lineNumber == 1) firstLine = line;
    RecordResult record = ReadRecordLine(line, reading);
    // Handed back before any report or step, so both see the format as this line left it.
    format = reading.format;
    if (record.kind == LineKind::Fault) ReportLineFault(lineNumber, line, FaultOf(record, file));
    if (PassesChip(record)) ReportLinePastChip(lineNumber, line);
    ended = record.kind == LineKind::End;
    anyData = anyData || !record.data.empty();
    // The function refers to this line's record, so a step must use it before returning. Unlike an
    // image's, it gives the same byte if called again.
    for (size_t i = 0; i < record.data.size(); ++i)
      step(static_cast<uint16_t>(record.address + i), [&record, i] { return record.data[i]; });
  }
  file.Close();
  // Known only at the end, since data may first come in a late line.
  if (!anyData) ReportNoData(WhyNoData(reading, firstLine));
  return ended;
}

}  // namespace

void WalkBinaryImage(const CellStep& step) {
  if (Settings.StreamedImage) {
    // Length is the image's size, set with it.
    size_t next = 0;
    // The image's first byte goes to StartAddress, whatever that cell's number is.
    WalkRange(step, [&next] { return (*Settings.StreamedImage)[next++]; });
    return;
  }
  ByteFile file;
  file.OpenForReading(Settings.FileName, JobFileFound());
  WalkRange(step, [&file] { return file.ReadByte(); });
  file.Close();
}

void WalkHexRecords(const CellStep& step) {
  bool ended = WalkLines(step, Settings.Format);
  // A format whose end record is empty has none to miss.
  Tally.endRecordMissing = !ended && !EndRecord(Settings.Format).empty();
}

void CheckHexFile() {
  // A copy, so the check leaves Settings.Format as it was for the job's own walk.
  RecordFormat format = Settings.Format;
  WalkLines([](uint16_t, const std::function<uint8_t()>&) {}, format);
}
