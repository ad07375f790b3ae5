#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel_seam.h"
#include "platform/pc/printer_port_registers.h"

// The kernel's parallel ports as printer ports 1 to 3: port n is parport
// n - 1, its base address the first number of
// /proc/sys/dev/parport/parport<n-1>/base-addr.

// What /proc tells of one port.
struct ParportEntry {
  int error = 0;  // of reading base-addr; 0: read
  // The address it names, when it names one; 0 for a port the kernel drives
  // without an I/O address (a USB adapter).
  std::optional<uint16_t> base;
  // The number it names where no printer port can be: none is used then.
  std::optional<uint32_t> refused = std::nullopt;
  // The second number, where it names an address: the port's extended
  // registers begin there (its ECR two above).
  std::optional<uint16_t> extendedBase = std::nullopt;
};

// The lowest base address of a printer port; a stand-in below it is no address.
constexpr uint32_t kLowestPortBase = 0x100;

std::string ParportBaseFile(int parport);
// The holder of the port just now: a device's name, or "none".
std::string ParportActiveFile(int parport);
// The modes the port can do, e.g. "PCSPP,TRISTATE,COMPAT,EPP,ECP".
std::string ParportModesFile(int parport);
// The devices registered for the port as the kernel lists them, one entry
// each beside "active": "lp" for the printer driver, "ppdevN" for a program
// on /dev/parportN (one entry however many), none for a ppdev device beside
// lp. Sorted; none where the entry cannot be read.
std::vector<std::string> ParportRegisteredDevices(KernelPorts& kernel, int parport);
ParportEntry ReadParportEntry(KernelPorts& kernel, int parport);
// 0 for a port the machine does not have (no entry, or none that can be read
// as an I/O address).
uint16_t ParportBase(KernelPorts& kernel, int parport);
PortBaseTable ReadParportTable(KernelPorts& kernel);
// For an entry without a usable address: which part of /proc is missing or
// unreadable, and why, with what loads the driver.
std::string ParportAbsence(KernelPorts& kernel, int parport, const ParportEntry& entry);
