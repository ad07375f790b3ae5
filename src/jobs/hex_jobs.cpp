/*
 * Reads a range of the chip into a text file as hex records, sixteen cells to a line, and starts
 * the burn of such a file. The read goes group by group: its cells are read, tallied and
 * collected, then written as one record, and the end record follows the last group. The burn only
 * hands the record walk to the shared burn job.
 */
#include <algorithm>
#include <vector>

#include "hardware/card.h"
#include "jobs/burn_job.h"
#include "jobs/dialogue.h"
#include "jobs/file_walk.h"
#include "jobs/job_end.h"
#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "jobs/steady_read.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "platform/terminal/console.h"
#include "records/record_writer.h"
#include "texts/screen_texts.h"

namespace {
constexpr int32_t kGroupSize = 16;
}  // namespace

void ReadHex() {
  WriteText(kReadProgress.text);
  Tally.started = true;
  TextFile file;
  file.Create(Settings.FileName, JobFileFound());
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  int32_t group = Settings.StartAddress;  // may reach 65536: the walk ends
  WritingInto(file, [&] {
    // An empty range still passes once: start 100h with length 0 gives last = FFh and left = 0, so
    // one record without data is written.
    do {
      // In 64 bits: with the most negative length, last - group would overflow.
      int64_t left = int64_t{last} - group + 1;
      int32_t size = static_cast<int32_t>(std::clamp<int64_t>(left, 0, kGroupSize));
      std::vector<uint8_t> bytes;
      for (int32_t cell = group; cell < group + size; ++cell) {
        ProgressStep(kReadProgress, cell);
        bytes.push_back(ReadCellSteadily(static_cast<uint16_t>(cell)));
        ++Tally.cellsRead;
        Tally.chipCells.Add(static_cast<uint16_t>(cell), bytes.back());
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
  FinishJob();
}

void BurnHex() { BurnFile(WalkHexRecords); }
