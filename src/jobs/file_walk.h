#pragma once
#include <cstdint>
#include <functional>

// What a job does with a cell its file gives a byte for. The byte is taken
// when the step asks for it, once, so that a step shows the cell first.
using CellStep = std::function<void(uint16_t cell, const std::function<uint8_t()>& takeValue)>;

// A file is read the same way for a burn and for a verify: the same checks,
// the same ends.

// The binary image as the command line found it: byte k for cell
// StartAddress + k, Length bytes.
void WalkBinaryImage(const CellStep& step);

// The hex file's lines up to its end record, each data byte for the cell its
// record names; the lines are counted for the verdict. A bad line ends the
// run with its checksum report.
void WalkHexRecords(const CellStep& step);
