#pragma once
#include <cstdint>

#include "texts/screen_texts.h"

// The operator dialogue that every job shares.

// The cell's number written in place on the current row, behind the job's
// opening text, shown within a few milliseconds.
void ProgressStep(const ProgressText& progress, int32_t cell);

// Esc ends the job; any other waiting key is consumed and has no effect.
void EscTest();

// Asks what to do about a cell that did not verify. Gives true when the
// operator wants the cell tried again; "a" ends the program here.
bool BurnErrorPrompt();
