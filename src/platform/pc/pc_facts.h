#pragma once
#include <cstdint>

// The fixed facts of the PC the program was made for, and of the interface
// box on its printer port, for the program and its workbench alike.

// The master interrupt controller: the command port takes the non-specific
// end of interrupt, the mask register holds one bit per line 0..7, and line
// n's vector is kFirstLineVector + n.
constexpr uint16_t kControllerCommandPort = 0x20;
constexpr uint16_t kControllerMaskPort = 0x21;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kFirstLineVector = 0x08;
constexpr uint8_t kControllerLines = 8;

// Up to three printer ports, each with three registers from its base address
// on.
constexpr int kPrinterPorts = 3;
enum class PortRegister : uint8_t { Data = 0, Status = 1, Control = 2 };
constexpr uint16_t kPortRegisters = 3;

// The box raises its interrupt on the printer port's line, and takes
// programmer cards in slots 0 to kHighestSlot.
constexpr uint8_t kBoxInterruptLine = 7;
constexpr uint8_t kHighestSlot = 15;
