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
// record names; Format follows the records. A fault of the file (a line's,
// or no data at all) ends the run with its report.
void WalkHexRecords(const CellStep& step);

// The same walk through the whole file before the job, with no cell
// touched, so that a fault the file shows ends the run before the dialogue.
void CheckHexFile();
