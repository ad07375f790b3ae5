#pragma once

// A read's, verify's or blank check's end once every cell is done: asks the
// card where only FFh was read, ends the job's row with what it found, and
// ends the run when no card answered (kExitNoCardAnswers), a cell read
// differently in repeated reads (kExitUnstableCells) or a cell differed
// (kExitDifferenceFound).
void FinishJob();
