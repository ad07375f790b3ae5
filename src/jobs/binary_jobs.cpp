/*
 * Reads a range of cells into a new file, or burns a binary image by handing its walk to BurnFile.
 */
#include "hardware/card.h"
#include "jobs/burn_job.h"
#include "jobs/dialogue.h"
#include "jobs/file_walk.h"
#include "jobs/job_end.h"
#include "jobs/job_settings.h"
#include "jobs/steady_read.h"
#include "jobs/job_tally.h"
#include "jobs/jobs.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "platform/terminal/console.h"
#include "texts/screen_texts.h"

void ReadBinary() {
  WriteText(kReadProgress.text);
  Tally.started = true;
  ByteFile file;
  file.Create(Settings.FileName, JobFileFound());
  int32_t last = LastCell(Settings.StartAddress, Settings.Length);
  WritingInto(file, [&] {
    // The counter is wider than a cell number: after FFFFh it reaches 10000h and the loop ends,
    // where 16 bits would wrap to 0.
    for (int32_t cell = Settings.StartAddress; cell <= last; ++cell) {
      ProgressStep(kReadProgress, cell);
      uint8_t byte = ReadCellSteadily(static_cast<uint16_t>(cell));
      file.WriteByte(byte);
      ++Tally.cellsRead;
      Tally.chipCells.Add(static_cast<uint16_t>(cell), byte);
      // Last in the step, so a run that Esc ends has this byte both written and tallied.
      EscTest();
    }
  });
  file.Close();
  FinishJob();
}

void BurnBinary() { BurnFile(WalkBinaryImage); }
