/*
 * Builds the table of printer port base addresses from the kernel's /proc entries, with 0 for a
 * port whose entry cannot be read or holds no usable base.
 */
#include "platform/parport_table.h"

#include <cctype>

namespace {

// The entry holds "base<TAB>base-hi"; only the base counts.
uint16_t FirstNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  unsigned long value = 0;
  size_t digits = 0;
  // Stops at the first character that is no digit: "888<TAB>1912" gives 888.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits) {
    value = value * 10 + static_cast<unsigned long>(text[at] - '0');
    if (value > 0xFFFF) return 0;
  }
  // The port's last register must still have a 16-bit address: with three registers, 65533 is the
  // highest base accepted.
  if (digits == 0 || value + kPortRegisters - 1 > 0xFFFF) return 0;
  return static_cast<uint16_t>(value);
}

}  // namespace

std::string ParportBaseFile(int parport) {
  return "/proc/sys/dev/parport/parport" + std::to_string(parport) + "/base-addr";
}

uint16_t ParportBase(KernelPorts& kernel, int parport) {
  std::optional<std::string> text = kernel.ReadFile(ParportBaseFile(parport));
  return text ? FirstNumber(*text) : 0;
}

std::array<uint16_t, kPrinterPorts> ReadParportTable(KernelPorts& kernel) {
  std::array<uint16_t, kPrinterPorts> table{};
  for (int parport = 0; parport < kPrinterPorts; ++parport)
    table[parport] = ParportBase(kernel, parport);
  return table;
}
