#pragma once

// The jobs. Each takes everything from the job settings and returns only
// when it has completed; every abort ends the program from inside the job,
// and so does a completed check that found a cell differing.
void ReadBinary();
void BurnBinary();
void ReadHex();
void BurnHex();
void VerifyBinary();
void VerifyHex();
void BlankCheck();
