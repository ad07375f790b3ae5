#pragma once
#include <string>
#include <vector>

// The note for /dev/parportN claimed shared beside the devices the kernel
// lists for the port ("lp", "ppdev0", ...): who they are, that a program
// waiting for the port can stall the job, and what gives kelvaro the port
// alone.
std::string SharedPortNote(int parport, const std::vector<std::string>& devices);
