#include "hardware/interface.h"

#include <string>

#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"
#include "platform/run/program_end.h"
#include "platform/run/run_state.h"

InterfaceState Interface;

namespace {

const RunStateReset interfaceReset(InterfaceInit);

constexpr uint16_t kHighestLine = kControllerLines - 1;
constexpr uint8_t kInterfaceStatusBit = 0x04;
constexpr uint8_t kNothingSaved = 0xFF;

uint8_t LineBit(uint8_t line) { return static_cast<uint8_t>(1u << line); }
uint8_t LineVector(uint8_t line) { return kFirstLineVector + line; }

// The line's mask bit as saved, the other seven as they are now.
void RestoreHookedLine() {
  uint8_t others = PortIn(kControllerMaskPort) & static_cast<uint8_t>(~LineBit(Interface.IrqLine));
  PortOut(kControllerMaskPort, others | Interface.SavedMaskBit);
  SetVector(LineVector(Interface.IrqLine), Interface.SavedVector);
}

void UndoHookOnOtherLine(uint8_t line) {
  if (Interface.SavedVector == nullptr || line == Interface.IrqLine) return;
  RestoreHookedLine();
  Interface.SavedVector = nullptr;
  Interface.SavedMaskBit = kNothingSaved;
}

// InterfaceExit stands in the chain once, however many lines were hooked.
void SaveLine(uint8_t line) {
  Interface.SavedMaskBit = PortIn(kControllerMaskPort) & LineBit(line);
  Interface.SavedVector = GetVector(LineVector(line));
  if (Interface.ExitLinked) return;
  Interface.SavedExitHead = ExitChainHead();
  SetExitChainHead(InterfaceExit);
  Interface.ExitLinked = true;
}

void EnableLine(uint8_t line) {
  uint8_t mask = PortIn(kControllerMaskPort);
  PortOut(kControllerMaskPort, mask & static_cast<uint8_t>(~LineBit(line)));
}

void EndInterrupt() { PortOut(kControllerCommandPort, kEndOfInterrupt); }

}  // namespace

void InterfaceInit() { Interface = InterfaceState{}; }

// The handler's fields are all set before the line is enabled and the handler
// installed; the port's interrupt enable comes last.
void AttachInterface(uint16_t portBase, uint16_t line, uint16_t settleCount,
                     InterfaceCallback callback) {
  if (line > kHighestLine) ConsistencyStop("interrupt line above " + std::to_string(kHighestLine));
  uint8_t irqLine = static_cast<uint8_t>(line);
  UndoHookOnOtherLine(irqLine);
  Interface.IrqLine = irqLine;
  Interface.PortBase = portBase;
  Interface.SettleCount = settleCount == 0 ? 1 : settleCount;
  Interface.Callback = callback;
  if (Interface.SavedVector == nullptr) SaveLine(irqLine);
  EnableLine(irqLine);
  SetVector(LineVector(irqLine), InterfaceInterrupt);
  PortOut(ControlRegister(), kControlIdle);
}

// Runs with interrupts disabled and leaves them so. An interrupt that is not
// the interface's belongs to the old handler only if the line was in use.
void InterfaceInterrupt() {
  uint8_t status = PortIn(StatusRegister());
  if (status & kInterfaceStatusBit) {
    if (Interface.Callback != nullptr) Interface.Callback();
    EndInterrupt();
  } else if (Interface.SavedMaskBit == 0) {
    Interface.SavedVector();
  } else {
    EndInterrupt();
  }
}

// The mask bit goes back before the vector: an interrupt between the two
// still finds InterfaceInterrupt, which passes it on if the line was in use.
// The status register's low bits are written back to it; a standard port
// cannot be written there, so the port is left as the last transfer left it.
// A port that fails here (one that could not be opened at the attach, say)
// still gets the line given back before the run ends.
void InterfaceExit() {
  SetExitChainHead(Interface.SavedExitHead);
  try {
    PortOut(StatusRegister(), PortIn(StatusRegister()) & 0x0F);
  } catch (const ProgramEnd&) {
    RestoreHookedLine();
    throw;
  }
  RestoreHookedLine();
}
