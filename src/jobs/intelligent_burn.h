#pragma once
#include <functional>

#include "jobs/file_walk.h"

// A burn by the intelligent algorithm of the file that walk goes through:
// every cell read first; the run refused before the first pulse when the
// chip cannot take the file (kExitChipNotErased); then pulses only for the cells that do not
// hold their byte yet.
void BurnIntelligently(const std::function<void(const CellStep&)>& walk);
