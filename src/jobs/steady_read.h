#pragma once
#include <cstdint>
#include <vector>

// Reads the cell Settings.Reads times. Where the readings differ the cell is
// counted as unstable, with its readings, and what most of them gave is
// taken: of equally many, the one read first.
uint8_t ReadCellSteadily(uint16_t cell);

// What most of the readings gave, as ReadCellSteadily takes it.
uint8_t MostRead(const std::vector<uint8_t>& readings);
