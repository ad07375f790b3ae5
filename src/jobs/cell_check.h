#pragma once
#include <cstdint>

// The exit code of a verify or a blank check that found a cell differing:
// above every OS error number and every code a shell gives for a signal,
// and none of the program's other ends.
constexpr int kDifferenceFound = 200;

// Reads the cell and counts it as holding the expected byte or not.
void CheckCell(uint16_t cell, uint8_t expected);

// The completed check's ", fertig.", then the end with kDifferenceFound when
// a cell differed; returns when none did.
void FinishCheck();
