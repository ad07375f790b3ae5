#pragma once
#include <functional>

#include "jobs/file_walk.h"

// A burn of the cells the walk gives, a binary image's or a hex file's: by
// the intelligent algorithm where it was chosen, else one pulse of Zeit per
// cell.
void BurnFile(const std::function<void(const CellStep&)>& walk);
