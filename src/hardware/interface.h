#pragma once
#include <cstdint>

#include "platform/pc/interrupts.h"
#include "platform/pc/printer_port_registers.h"
#include "platform/run/exit_chain.h"

using InterfaceCallback = void (*)();

// The interface's binding to one printer port and its interrupt line.
struct InterfaceState {
  uint16_t PortBase = 0;
  uint8_t IrqLine = 0;
  uint16_t SettleCount = 0;
  InterfaceCallback Callback = nullptr;
  InterruptHandler SavedVector = nullptr;  // nullptr: nothing saved
  uint8_t SavedMaskBit = 0xFF;             // FFh: nothing saved
  ExitProcedure SavedExitHead = nullptr;
  bool ExitLinked = false;
};

extern InterfaceState Interface;

// The bound printer port's registers.
inline uint16_t DataRegister() {
  return Interface.PortBase + static_cast<uint16_t>(PortRegister::Data);
}
inline uint16_t StatusRegister() {
  return Interface.PortBase + static_cast<uint16_t>(PortRegister::Status);
}
inline uint16_t ControlRegister() {
  return Interface.PortBase + static_cast<uint16_t>(PortRegister::Control);
}
// What the control register holds between transfers; bit 4 keeps the port's
// interrupt enabled.
constexpr uint8_t kControlIdle = 0x10;

void InterfaceInit();
void AttachInterface(uint16_t portBase, uint16_t line, uint16_t settleCount,
                     InterfaceCallback callback);
// Entered through vector IrqLine + 8.
void InterfaceInterrupt();
// Entered from the exit chain.
void InterfaceExit();
