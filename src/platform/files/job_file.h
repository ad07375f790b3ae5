#pragma once
#include <string>

#include "platform/files/found_file.h"

// What the existence test found under the job's file name, held from the
// test to the end of the run, so that the job opens that very file: the one
// record of it, written here alone.

// Looks at the name (FindFile) and keeps what it found.
const FoundFile& FindJobFile(const std::string& name);
// What the last FindJobFile found; nothing exists before it.
const FoundFile& JobFileFound();
