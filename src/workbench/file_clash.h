#pragma once
#include "workbench/options.h"

// The workbench's --chip, --trace and --vcd files and the job's file (the
// program's fourth argument; a blank check has none) must be four files: one
// written as another (a chip file truncated as the job's file, say) refuses
// the run before anything runs. Character devices such as /dev/null may be
// shared.
void RefuseSharedFiles(const WorkbenchCommandLine& line);
