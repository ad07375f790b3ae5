/*
 * Routes an access by I/O address to the printer port that owns it and opens that port on first
 * use. Locate turns the address into a port index and a register, and Opened returns the slot for
 * the index, filling it if it is still empty. A slot then holds either a ppdev port or a direct
 * one, and Read and Write pass the access to whichever it is. Release closes them and empties the
 * slots.
 */
#include "platform/linux_printer_ports.h"

#include <cstdio>

#include "platform/program_end.h"

std::array<uint16_t, 3> LinuxPrinterPorts::Table() {
  // Read once, so that the table and the ports opened from it agree.
  if (!table_) table_ = ReadParportTable(kernel_);
  return *table_;
}

LinuxPrinterPorts::Place LinuxPrinterPorts::Locate(uint16_t address) {
  std::array<uint16_t, 3> table = Table();
  for (int parport = 0; parport < kPrinterPorts; ++parport) {
    uint16_t base = table[parport];
    // The lower bound must be tested too, as the difference is a signed int and would be negative
    // below the base. With a base of 0378h, 037Ah gives register 2.
    if (base != 0 && address >= base && address - base < static_cast<int>(kPortRegisters))
      return {parport, static_cast<PortRegister>(address - base)};
  }
  char text[64];
  std::snprintf(text, sizeof text, "port access to %04Xh, no printer port there", address);
  ConsistencyStop(text);
}

LinuxPrinterPorts::OpenPort& LinuxPrinterPorts::Opened(int parport) {
  OpenPort& port = ports_[parport];
  if (std::holds_alternative<std::monostate>(port)) {
    // The opening may end the run instead of returning; an access made on the way out then finds
    // this mark and does not try to open again.
    port = Unopenable{};  // until it opens
    port = OpenPortOf(parport);
  }
  return port;
}

LinuxPrinterPorts::OpenPort LinuxPrinterPorts::OpenPortOf(int parport) {
  OpenedFile opened = kernel_.Open(PpdevPath(parport));
  if (opened.error == 0) return PpdevPort(kernel_, parport, opened.descriptor);
  // Direct access is tried only where ppdev has no device; a refused permission, say, is reported
  // as it is.
  if (PpdevMissing(opened.error)) {
    if (std::optional<DirectPort> direct = DirectPort::Grant(kernel_, Table()[parport]))
      return *direct;
  }
  PpdevOpenFailed(parport, opened.error);
}

uint8_t LinuxPrinterPorts::Read(uint16_t address) {
  Place place = Locate(address);
  OpenPort& port = Opened(place.parport);
  if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) return ppdev->Read(place.reg);
  if (DirectPort* direct = std::get_if<DirectPort>(&port)) return direct->Read(place.reg);
  return 0xFF;  // nothing answers on a port never opened
}

void LinuxPrinterPorts::Write(uint16_t address, uint8_t value) {
  Place place = Locate(address);
  OpenPort& port = Opened(place.parport);
  if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) ppdev->Write(place.reg, value);
  if (DirectPort* direct = std::get_if<DirectPort>(&port)) direct->Write(place.reg, value);
}

void LinuxPrinterPorts::Release() {
  for (OpenPort& port : ports_) {
    if (PpdevPort* ppdev = std::get_if<PpdevPort>(&port)) ppdev->Release();
    if (DirectPort* direct = std::get_if<DirectPort>(&port)) direct->Release();
    port = std::monostate{};
  }
}
