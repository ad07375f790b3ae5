#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/printer_port_registers.h"

// The printer ports' registers, reached through the kernel or a simulation.
class PrinterPortBackend {
 public:
  virtual ~PrinterPortBackend() = default;
  // Base addresses of printer ports 1 to 3; 0 where the machine has none.
  virtual PortBaseTable Table() = 0;
  // Why the table's entry at index is 0, for the operator; empty when there
  // is nothing to tell.
  virtual std::string MissingReason(int /*index*/) { return {}; }
  // Opens and claims the table's port at index (0 to 2) for the job; the
  // claim may wait for another program. A port that cannot be had ends the
  // run by runtime error.
  virtual void Open(int /*index*/) {}
  // A register of the table's port at index, found by the port routing. A
  // port not opened yet is opened at its first access.
  virtual uint8_t Read(int index, PortRegister reg) = 0;
  virtual void Write(int index, PortRegister reg, uint8_t value) = 0;
  // Lets go of every port it opened; run at every end of the program.
  virtual void Release() = 0;
  // At the run's start, before anything is read: puts away what the backend
  // holds for its ports that no step before the port's opening needs.
  virtual void Start() {}
};

void PortIoInit(PrinterPortBackend& backend);
PortBaseTable PrinterPortTable();
// Why printer port n (1 to 3) is missing from the table; may be empty.
std::string PrinterPortMissingReason(int port);

// Opens and claims the printer port at the table's base, before its first
// access. A base that is no printer port's is left to that access, which
// stops.
void OpenPrinterPort(uint16_t base);

// Byte reads and writes of I/O addresses: a printer port's registers go to
// the backend, 20h and 21h to the program's own interrupt controller; any
// other address is a consistency stop.
uint8_t PortIn(uint16_t address);
void PortOut(uint16_t address, uint8_t value);

// Sees every port access, for the workbench's trace and clock.
enum class PortDirection { In, Out };
class PortObserver {
 public:
  virtual ~PortObserver() = default;
  virtual void ObservePortAccess(PortDirection direction, uint16_t address, uint8_t value) = 0;
};
// nullptr: none.
void SetPortObserver(PortObserver* observer);

void ReleasePorts();
