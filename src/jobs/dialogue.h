#pragma once
#include <cstdint>

// The operator dialogue that every job shares.
constexpr int kReadProgressColumn = 20;   // after "Lese Speicherzelle "
constexpr int kBurnProgressColumn = 22;   // after "Brenne Speicherzelle "
constexpr int kVerifyProgressColumn = 26; // after "Vergleiche Speicherzelle "
constexpr int kBlankCheckProgressColumn = 21;  // after "Prüfe Speicherzelle "

// The cell's number written in place on the current row, shown within a few
// milliseconds.
void ProgressStep(int column, int32_t cell);

// Esc ends the job; any other waiting key is consumed and has no effect.
void EscTest();

// Asks what to do about a cell that did not verify. Gives true when the
// operator wants the cell tried again; "a" ends the program here.
bool BurnErrorPrompt();
