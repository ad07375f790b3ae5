#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/pc/pc_facts.h"

// Base addresses of printer ports 1 to 3; 0 where the machine has none.
using PortBaseTable = std::array<uint16_t, kPrinterPorts>;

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
