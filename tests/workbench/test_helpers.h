#pragma once
#include <functional>
#include <string>

#include "platform/pc/port_io.h"
#include "workbench/printer_port.h"

// Runs what and expects the workbench to refuse the run; gives what it wrote
// on stderr.
std::string RefusalOf(const std::function<void()>& what);

// One printer port at 378h as the machine's only port, for tests of what
// hangs on it.
class SinglePort : public PrinterPortBackend {
 public:
  PortBaseTable Table() override { return {0x378, 0, 0}; }
  uint8_t Read(int, PortRegister reg) override { return port.Read(static_cast<uint8_t>(reg)); }
  void Write(int, PortRegister reg, uint8_t value) override {
    port.Write(static_cast<uint8_t>(reg), value);
  }
  void Release() override {}
  PrinterPort port;
};
