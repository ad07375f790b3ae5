#pragma once
#include <cstdint>

#include "platform/pc/port_io.h"

// A backend driven alone, by I/O address: the register is found in the
// backend's own table, as the port routing finds it.
uint8_t ReadAt(PrinterPortBackend& ports, uint16_t address);
void WriteAt(PrinterPortBackend& ports, uint16_t address, uint8_t value);
