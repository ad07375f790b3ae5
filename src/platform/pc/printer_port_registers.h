#pragma once
#include <array>
#include <cstdint>
#include <optional>

// A PC has up to three printer ports, each with three registers from its
// base address on.
constexpr int kPrinterPorts = 3;
using PortBaseTable = std::array<uint16_t, kPrinterPorts>;

enum class PortRegister : uint8_t { Data = 0, Status = 1, Control = 2 };
constexpr uint16_t kPortRegisters = 3;

// The register of the port at base that the address names; none for another
// address, and for a base of 0, which is no port.
constexpr std::optional<PortRegister> RegisterAt(uint16_t base, uint16_t address) {
  if (base == 0 || address < base || address - base >= kPortRegisters) return std::nullopt;
  return static_cast<PortRegister>(address - base);
}

// The table's port (0 to 2) whose register the address names, and which
// register it is.
struct PortPlace {
  int port;
  PortRegister reg;
};
constexpr std::optional<PortPlace> PlaceIn(const PortBaseTable& table, uint16_t address) {
  for (int port = 0; port < kPrinterPorts; ++port)
    if (std::optional<PortRegister> reg = RegisterAt(table[port], address)) return PortPlace{port, *reg};
  return std::nullopt;
}
