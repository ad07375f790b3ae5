/*
 * Words the checksum lines for the cells a job read. One format serves the chip's and the file's
 * digest; the command and the tallied differences decide which lines appear.
 */
#include "jobs/checksum_verdict.h"

#include "jobs/job_settings.h"
#include "jobs/job_tally.h"
#include "texts/hex_number.h"
#include "texts/verdict_words.h"
#include "texts/worded.h"

namespace {

// "cells 0000h-1FFFh", or for a hex file's cells out of order how many, in
// the order the file gave them.
std::string Covered(const CellDigest& digest) {
  std::string first = WordInHex(digest.First());
  std::string last = WordInHex(digest.Last());
  if (digest.Count() == 1) return Worded(kOneCellCovered, {first});
  // Cells 0010h, 0011h, 0012h are named as a range; 0010h, 0012h as two cells with the first and
  // last met.
  if (digest.Consecutive()) return Worded(kCellsCovered, {first, last});
  return Worded(kCellsInFileOrder, {std::to_string(digest.Count()), first, last});
}

std::string Sha1Hex(const CellDigest& digest) {
  std::string hex;
  for (uint32_t word : digest.Sha1Digest()) hex += DigestWordInHex(word);
  return hex;
}

std::string Line(std::string_view whose, const CellDigest& digest) {
  return Worded(kChecksums, {std::string(whose), Covered(digest), WordInHex(digest.Sum16()),
                             DigestWordInHex(digest.Crc()), Sha1Hex(digest)});
}

// Comparing counts differing cells, burning counts passed-over ones; either calls for the file's
// line too.
bool Differ() { return Tally.cellsDiffering > 0 || Tally.cellsPassedOver > 0; }

}  // namespace

std::vector<std::string> ChecksumLines() {
  const CellDigest& chip = Tally.chipCells;
  if (chip.Count() == 0) return {};
  if (Settings.Command == 'P' && Tally.cellsDiffering == 0) return {};
  // With no difference counted, one line without a label stands for chip and file alike.
  if (Settings.Command == 'L' || Settings.Command == 'P' || !Differ()) return {Line("", chip)};
  return {Line(kChipsChecksums, chip), Line(kFilesChecksums, Tally.fileCells)};
}
