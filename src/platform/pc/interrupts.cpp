#include "platform/pc/interrupts.h"

#include <array>
#include <string>

#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"
#include "platform/run/program_end.h"
#include "platform/run/run_state.h"

namespace {

void EndInterrupt();

std::array<InterruptHandler, kControllerLines> DefaultVectors() {
  std::array<InterruptHandler, kControllerLines> vectors;
  vectors.fill(EndInterrupt);
  return vectors;
}

struct Controller {
  uint8_t mask = kInitialInterruptMask;
  uint8_t requests = 0;  // lines whose request waits to be delivered
  bool enabled = true;   // the processor's interrupt flag
  unsigned endsOfInterrupt = 0;
  std::array<InterruptHandler, kControllerLines> vectors = DefaultVectors();
};

Controller controller;
const RunStateReset controllerReset(InterruptsInit);

void EndInterrupt() { PortOut(kControllerCommandPort, kEndOfInterrupt); }

size_t VectorIndex(uint8_t vector) {
  if (vector < kFirstLineVector || vector >= kFirstLineVector + kControllerLines)
    ConsistencyStop("interrupt vector outside 08h to 0Fh");
  return vector - kFirstLineVector;
}

// The highest-priority request the processor would take now, or kControllerLines.
unsigned DeliverableLine() {
  if (!controller.enabled) return kControllerLines;
  uint8_t ready = controller.requests & ~controller.mask;
  for (unsigned line = 0; line < kControllerLines; ++line)
    if (ready & (1u << line)) return line;
  return kControllerLines;
}

// The processor enters a handler with its interrupt flag cleared and the
// return from the interrupt sets it again.
void Deliver(unsigned line) {
  controller.requests &= static_cast<uint8_t>(~(1u << line));
  controller.enabled = false;
  struct FlagBack {
    ~FlagBack() { controller.enabled = true; }
  } flagBack;
  controller.vectors[line]();
}

void DeliverWaiting() {
  for (unsigned line = DeliverableLine(); line < kControllerLines; line = DeliverableLine())
    Deliver(line);
}

}  // namespace

void InterruptsInit() { controller = Controller{}; }

void DisableInterrupts() { controller.enabled = false; }

void EnableInterrupts() {
  controller.enabled = true;
  DeliverWaiting();
}

bool InterruptsEnabled() { return controller.enabled; }

InterruptHandler GetVector(uint8_t vector) { return controller.vectors[VectorIndex(vector)]; }

void SetVector(uint8_t vector, InterruptHandler handler) {
  controller.vectors[VectorIndex(vector)] = handler;
}

InterruptHandler DefaultInterruptHandler() { return EndInterrupt; }

void RaiseInterrupt(uint8_t line) {
  if (line >= kControllerLines)
    ConsistencyStop("interrupt request on a line above " + std::to_string(kControllerLines - 1));
  controller.requests |= static_cast<uint8_t>(1u << line);
  DeliverWaiting();
}

// A read of the command port gives the waiting requests, as the controller's
// request register does after its reset.
uint8_t ControllerRead(uint16_t address) {
  if (address == kControllerMaskPort) return controller.mask;
  if (address == kControllerCommandPort) return controller.requests;
  ConsistencyStop("interrupt controller read at a port other than 20h or 21h");
}

// The program sends the controller nothing but its mask and the
// non-specific end of interrupt; anything else means a fault in the program.
void ControllerWrite(uint16_t address, uint8_t value) {
  if (address == kControllerMaskPort) {
    controller.mask = value;
    DeliverWaiting();
  } else if (address == kControllerCommandPort && value == kEndOfInterrupt) {
    ++controller.endsOfInterrupt;
  } else {
    ConsistencyStop("interrupt controller command other than the end of interrupt");
  }
}

unsigned EndOfInterruptCount() { return controller.endsOfInterrupt; }
