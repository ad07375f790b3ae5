#pragma once

// The four jobs. Each takes everything from the job settings and returns only
// when it has completed; every abort ends the program from inside the job.
void ReadBinary();
void BurnBinary();
void ReadHex();
void BurnHex();
