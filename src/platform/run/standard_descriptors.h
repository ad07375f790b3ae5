#pragma once

// Before anything is opened: a standard descriptor (input, output, error)
// that the caller left closed is opened on /dev/null. Otherwise the first
// file the run opens takes its number, and the keyboard reads the program's
// own signal pipe, or the notes meant for stderr go into the job's file.
void OpenClosedStandardDescriptors();
