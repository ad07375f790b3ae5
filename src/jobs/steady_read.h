#pragma once
#include <cstdint>

// Reads the cell Settings.Reads times. Where the readings differ the cell is
// counted as unstable, with its readings, and what most of them gave is
// taken: of equally many, the one read first.
uint8_t ReadCellSteadily(uint16_t cell);
