#pragma once
#include <cstdint>

// A Linux process may not touch the machine's interrupt controller or vectors,
// so the platform keeps its own: a master controller with its mask register at
// 21h and its command port at 20h, vectors 08h to 0Fh, and the processor's
// interrupt flag. A line's request raised while interrupts are enabled and the
// line unmasked runs the handler its vector names; one raised while they are
// disabled waits until they are enabled.
using InterruptHandler = void (*)();

void InterruptsInit();
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();
InterruptHandler GetVector(uint8_t vector);
void SetVector(uint8_t vector, InterruptHandler handler);
// The handler every vector starts at: it ends the interrupt.
InterruptHandler DefaultInterruptHandler();
// A device raises its request on a line 0..7.
void RaiseInterrupt(uint8_t line);

// The controller's side of port accesses to 20h and 21h.
uint8_t ControllerRead(uint16_t address);
void ControllerWrite(uint16_t address, uint8_t value);
// How many end-of-interrupt commands have been sent, for tests.
unsigned EndOfInterruptCount();

constexpr uint8_t kInitialInterruptMask = 0xB8;
