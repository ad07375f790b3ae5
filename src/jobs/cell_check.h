#pragma once
#include <cstdint>

// Reads the cell and counts it as holding the expected byte or not.
void CheckCell(uint16_t cell, uint8_t expected);
