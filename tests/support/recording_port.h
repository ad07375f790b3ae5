#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/pc/port_io.h"
#include "workbench/printer_port.h"

// One port access as a device sees it.
struct PortAccess {
  PortDirection direction;
  uint16_t address;
  uint8_t value;
  bool operator==(const PortAccess&) const = default;
};
void PrintTo(const PortAccess& access, std::ostream* out);

PortAccess In(uint16_t address, uint8_t value);
PortAccess Out(uint16_t address, uint8_t value);

// Printer ports 1 to 3 at 378h, 278h and 3BCh, or those of another table,
// that record every access in order. Status reads are answered from the
// scripted queue first, then by the function, then with defaultStatus; data
// and control reads give the value last written. With a connector, printer
// port 1's registers are that port's, for a test of what hangs on it.
class RecordingPort : public PrinterPortBackend {
 public:
  static constexpr PortBaseTable kBases{0x378, 0x278, 0x3BC};
  explicit RecordingPort(PortBaseTable table = kBases) : table_(table) {}
  PortBaseTable Table() override {
    ++tableQuestions;
    return table_;
  }
  uint8_t Read(int index, PortRegister reg) override;
  void Write(int index, PortRegister reg, uint8_t value) override;
  void Release() override { ++releases; }

  // Accesses recorded from position `from` on.
  std::vector<PortAccess> Since(size_t from) const;

  std::vector<PortAccess> log;
  PrinterPort* connector = nullptr;
  std::deque<uint8_t> statusQueue;
  std::function<uint8_t(uint16_t address)> statusFunction;
  uint8_t defaultStatus = 0x00;
  int releases = 0;
  int tableQuestions = 0;

 private:
  uint16_t AddressOf(int index, PortRegister reg) const;
  bool IsStatus(uint16_t address) const;
  uint8_t Status(uint16_t address);
  PortBaseTable table_;
  std::array<uint8_t, 0x400> latched_{};
};
