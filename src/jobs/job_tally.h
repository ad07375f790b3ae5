#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "jobs/cell_digest.h"
#include "jobs/compared_cells.h"

// A cell that does not hold what it should: one of a verify or a blank
// check, or one whose verify failed in a burn.
struct CellDifference {
  uint16_t cell;
  uint8_t expected;  // the file's byte; FFh in a blank check
  uint8_t held;      // the chip's, as read
};

// A cell whose repeated reads differed, with what each read gave.
struct UnstableCell {
  uint16_t cell;
  std::vector<uint8_t> readings;
};

// What the job did to the chip and with its file, counted as it goes, so
// that the run can say at its end what the chip now holds. The jobs are its
// only writer; the verdict reads it.
struct JobTally {
  bool started = false;    // the job wrote its opening text
  bool completed = false;  // and its ", fertig."
  int32_t cellsRead = 0;
  int32_t cellsVerified = 0;    // burnt, and the read-back held the value
  int32_t cellsRetried = 0;     // of those, the ones that took more than one attempt
  int32_t cellsPassedOver = 0;  // failed their verify, and the operator went on
  std::vector<CellDifference> firstPassedOver;  // the first few
  std::optional<CellDifference> failing;  // failed its verify, the operator not yet gone on
  // An intelligent burn's work; the chip's check before it:
  int64_t pulsesGiven = 0;
  int32_t pulsesAtCell = 0;  // the cell being burnt, its rounds together
  int32_t mostPulses = 0;  // at one cell
  uint16_t mostPulsesCell = 0;
  int32_t cellsAlreadyRight = 0;  // held the file's byte: no pulse
  uint64_t burnBegan = 0;         // the machine's clock, in microseconds
  int32_t cellsUntakable = 0;     // hold a 0 where the file wants a 1
  std::vector<CellDifference> firstUntakable;  // the first few
  // A verify or a blank check:
  int32_t cellsCompared = 0;
  int32_t cellsDiffering = 0;
  int32_t cellsStillBurnable = 0;  // of those, the ones a burn could still set: no bit to clear
  std::vector<CellDifference> firstDiffering;  // the first few
  ComparedCells compared;  // all of them, for the diagnosis
  // A job that reads each cell more than once:
  int32_t cellsUnstable = 0;
  std::vector<UnstableCell> firstUnstable;  // the first few
  // A hex burn's or verify's file ended without its end record.
  bool endRecordMissing = false;
  // The bytes the job read from the chip (a burn's: each cell's last verify),
  // and what the file gives for those cells (a verify's, a burn's).
  CellDigest chipCells;
  CellDigest fileCells;
  // Asked only after a job that read nothing but FFh.
  std::optional<bool> cardAnswered;
};

extern JobTally Tally;

// The cell in the verdict's checksums: the chip's byte as last read and the
// file's.
void CountCellInDigests(uint16_t cell, uint8_t chip, uint8_t file);

// How many of the passed-over and of the differing cells are named.
constexpr size_t kPassedOverNamed = 8;
constexpr size_t kDifferingNamed = 8;
constexpr size_t kUntakableNamed = 8;
constexpr size_t kUnstableNamed = 8;
