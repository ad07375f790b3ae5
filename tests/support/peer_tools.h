#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "text_lines.h"

// Running other tools' record readers and writers (srecord's srec_cat,
// binutils' objcopy) beside ours.

bool HaveTool(const std::string& tool);

#define SKIP_WITHOUT(tool)                                                                    \
  if (!HaveTool(tool))                                                                        \
  GTEST_SKIP() << tool << " is not installed (Debian packages srecord, binutils and "          \
               << "libarchive-zip-perl); the comparison with it is skipped"

// An address as the tools take it on their command lines: 0x1234.
std::string PeerAddress(unsigned value);

// Runs a shell command in the directory, so that it may name its files
// relative to it; on failure tells the command and what it wrote on stderr.
testing::AssertionResult RunTool(const std::string& command, const TempDir& dir);

// The lines of a text file without their line ends (LF or CR LF); a file
// ending with a line end gives no empty line after it.
std::vector<std::string> ReadLines(const std::string& path);

