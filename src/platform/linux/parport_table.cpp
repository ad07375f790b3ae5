#include "platform/linux/parport_table.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kParportDirectory = "/proc/sys/dev/parport";
constexpr const char* kLoadDriver = "; modprobe parport_pc loads the driver";

// The entry holds "base<TAB>base-hi"; only the base counts.
std::optional<uint16_t> FirstNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  unsigned long value = 0;
  size_t digits = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits) {
    value = value * 10 + static_cast<unsigned long>(text[at] - '0');
    if (value > 0xFFFF) return std::nullopt;
  }
  if (digits == 0 || value + kPortRegisters - 1 > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::string ParportDirectory(int parport) {
  return std::string(kParportDirectory) + "/parport" + std::to_string(parport);
}

std::string Missing(const std::string& path, int error, const std::string& meaning) {
  return path + " is missing (" + std::strerror(error) + "): " + meaning + kLoadDriver;
}

}  // namespace

std::string ParportBaseFile(int parport) { return ParportDirectory(parport) + "/base-addr"; }

ParportEntry ReadParportEntry(KernelPorts& kernel, int parport) {
  FileText file = kernel.ReadFile(ParportBaseFile(parport));
  if (file.error != 0) return {file.error, std::nullopt};
  return {0, FirstNumber(file.text)};
}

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
  if (entry.error == 0)
    return file + " names no I/O address" + kLoadDriver;
  if (entry.error == ENOENT) {
    if (int error = kernel.Stat(kParportDirectory))
      return Missing(kParportDirectory, error, "the kernel's parport driver is not loaded");
    std::string directory = ParportDirectory(parport);
    if (int error = kernel.Stat(directory))
      return Missing(directory, error, "the kernel has no such port");
  }
  return file + " cannot be read (" + std::strerror(entry.error) + ")" + kLoadDriver;
}
