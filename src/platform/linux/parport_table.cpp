#include "platform/linux/parport_table.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kParportDirectory = "/proc/sys/dev/parport";
constexpr const char* kLoadDriver = "; sudo modprobe parport_pc loads the driver";

// A number of the entry "base<TAB>base-hi" from at on, at left after it. A
// number past FFFFh is kept as the first value past it.
std::optional<uint32_t> NumberAt(const std::string& text, size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  uint32_t value = 0;
  size_t digits = 0;
  // Capping at each digit keeps the sum from wrapping: at most 10000h * 10 + 9, well within 32
  // bits. "888<TAB>1912" gives 888 (378h) and leaves at on the tab, which the next call skips.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[at] - '0'), 0x10000);
  if (digits == 0) return std::nullopt;
  return value;
}

// Below 100h sit the mainboard's own devices (DMA and interrupt
// controllers, timer, keyboard); past FFFFh there are no I/O addresses.
bool PrinterPortAddress(uint32_t base) {
  // The last register must fit below 10000h too, not just the base.
  return base >= kLowestPortBase && base + kPortRegisters - 1 <= 0xFFFF;
}

std::string ParportDirectory(int parport) {
  return std::string(kParportDirectory) + "/parport" + std::to_string(parport);
}

std::string Missing(const std::string& path, int error, const std::string& meaning) {
  return path + " is missing (" + std::strerror(error) + "): " + meaning + kLoadDriver;
}

}  // namespace

std::string ParportBaseFile(int parport) { return ParportDirectory(parport) + "/base-addr"; }

std::string ParportActiveFile(int parport) { return ParportDirectory(parport) + "/devices/active"; }

std::string ParportModesFile(int parport) { return ParportDirectory(parport) + "/modes"; }

std::vector<std::string> ParportRegisteredDevices(KernelPorts& kernel, int parport) {
  DirectoryEntries entries = kernel.ListDirectory(ParportDirectory(parport) + "/devices");
  std::vector<std::string> devices;
  for (const std::string& name : entries.names)
    if (name != "active") devices.push_back(name);
  std::sort(devices.begin(), devices.end());
  return devices;
}

ParportEntry ReadParportEntry(KernelPorts& kernel, int parport) {
  FileText file = kernel.ReadFile(ParportBaseFile(parport));
  if (file.error != 0) return {file.error, std::nullopt};
  size_t at = 0;
  std::optional<uint32_t> number = NumberAt(file.text, at);
  // Read but without a number: error stays 0 and both base and refused stay empty, which
  // ParportAbsence tells apart from a failed read.
  if (!number) return {};
  ParportEntry entry;
  // Zero passes the range check's lower limit by exception, since it marks a port without an
  // address.
  if (*number == 0 || PrinterPortAddress(*number))
    entry.base = static_cast<uint16_t>(*number);
  else
    entry.refused = *number;
  std::optional<uint32_t> extended = NumberAt(file.text, at);
  if (extended && PrinterPortAddress(*extended)) entry.extendedBase = static_cast<uint16_t>(*extended);
  return entry;
}

// Zero here merges an unreadable entry, a refused number and a port without an address; callers
// that must tell them apart need the ParportEntry.
uint16_t ParportBase(KernelPorts& kernel, int parport) {
  return ReadParportEntry(kernel, parport).base.value_or(0);
}

PortBaseTable ReadParportTable(KernelPorts& kernel) {
  PortBaseTable table{};
  for (int parport = 0; parport < kPrinterPorts; ++parport)
    table[parport] = ParportBase(kernel, parport);
  return table;
}

std::string ParportAbsence(KernelPorts& kernel, int parport, const ParportEntry& entry) {
  std::string file = ParportBaseFile(parport);
  if (entry.error == 0 && entry.refused) {
    char text[160];
    std::snprintf(text, sizeof text,
                  " names %s%Xh, where no printer port can be (its registers lie from 100h to FFFFh)",
                  *entry.refused > 0xFFFF ? "more than " : "", std::min<uint32_t>(*entry.refused, 0xFFFF));
    return file + text;
  }
  if (entry.error == 0)
    return file + " names no I/O address" + kLoadDriver;
  // Looked up from the top down, so that the outermost missing directory is the one named.
  if (entry.error == ENOENT) {
    if (int error = kernel.Stat(kParportDirectory))
      return Missing(kParportDirectory, error, "the kernel's parport driver is not loaded");
    std::string directory = ParportDirectory(parport);
    if (int error = kernel.Stat(directory))
      return Missing(directory, error, "the kernel has no such port");
  }
  return file + " cannot be read (" + std::strerror(entry.error) + ")" + kLoadDriver;
}
