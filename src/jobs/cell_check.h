#pragma once
#include <cstdint>

// Reads the cell and counts it as holding the expected byte or not: a blank
// check's look.
void CheckCell(uint16_t cell, uint8_t expected);
// The same against the file's byte, which joins the file's checksums and the
// cells a verify's diagnosis looks at.
void CompareCell(uint16_t cell, uint8_t fileByte);
