#pragma once

// A burn's or verify's file looked at once before the dialogue: a hex file
// read through, so that a fault it shows ends the run with no cell touched;
// an image whose first line is a record refused, for its name alone made it
// an image. A read's file and a blank check are left to the job.
void CheckJobFile();
