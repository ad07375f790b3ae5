#pragma once
#include <cstddef>
#include <string>

#include "platform/files/found_file.h"

// The OS's side of the job's files: descriptors opened as the existence test
// found their file, read and written or the run ends, naming the file.

// Like open(2) by the name, or -1 with errno; a directory is no file here.
int OpenFile(const std::string& name, int flags);
int OpenForReadingOrEnd(const std::string& name);
// The file that was found, and nothing else: opened through what the
// existence test holds. The run ends with nothing opened when the name
// leads elsewhere by now (ESTALE).
int OpenFoundOrEnd(const std::string& name, const FoundFile& found);
// Where none was found a new file in the directory held (EEXIST when
// anything has come in its way), else the one found, emptied.
int CreateOrEnd(const std::string& name, const FoundFile& found);
// Where none was found, the run ends as the creation would when the
// directory could not be held (ENOENT, ENOTDIR): known before the job.
void RequireRoomForNewFile(const std::string& name, const FoundFile& found);
void RequireClosed(int descriptor, const std::string& name);
size_t ReadOrEnd(int descriptor, char* buffer, size_t size, const std::string& name);
void WriteOrEnd(int descriptor, const char* bytes, size_t size, const std::string& name);
void CloseOrEnd(int& descriptor, const std::string& name);
void CloseQuietly(int& descriptor);
