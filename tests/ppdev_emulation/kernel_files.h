#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "emulated_kernel.h"
#include "platform/linux/kernel_seam.h"

// The emulated kernel's files by path, for whatever reaches it by path: the
// device nodes /dev/parportN and the table under /proc/sys/dev/parport.

// N of /dev/parportN; nothing for any other path.
std::optional<int> DeviceParport(const std::string& path);
// Whether the path lies in the table.
bool InTable(const std::string& path);
// A table file's text, or the error of reading it.
FileText TableFile(EmulatedKernel& kernel, const std::string& path);
// A port's devices/ in the table, or the error of listing it.
DirectoryEntries TableDirectory(EmulatedKernel& kernel, const std::string& path);
// What stat finds of a device node or of the table: 0 or the error, the
// type in the mode; nothing for a path not the kernel's.
std::optional<int> StatError(EmulatedKernel& kernel, const std::string& path, mode_t& mode);
