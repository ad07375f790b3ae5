#include "platform/linux/port_sharers.h"

#include <string_view>

#include "platform/linux/ppdev_port.h"

namespace {

// ppdev names a program's device after the minor of its /dev/parportN, in
// hex: "ppdev0"; -1 for another name.
int PpdevMinor(const std::string& device) {
  constexpr std::string_view kPrefix = "ppdev";
  if (!device.starts_with(kPrefix) || device.size() == kPrefix.size()) return -1;
  std::string digits = device.substr(kPrefix.size());
  if (digits.size() > 2 || digits.find_first_not_of("0123456789abcdef") != std::string::npos) return -1;
  return std::stoi(digits, nullptr, 16);
}

PortSharer SharerOf(const std::string& device) {
  if (device == "lp") return {PortSharer::Kind::PrinterDriver, device, ""};
  if (int minor = PpdevMinor(device); minor >= 0)
    return {PortSharer::Kind::Program, device, PpdevPath(minor)};
  return {PortSharer::Kind::OtherDriver, device, ""};
}

}  // namespace

std::vector<PortSharer> SharersOf(const std::vector<std::string>& devices) {
  std::vector<PortSharer> sharers;
  for (const std::string& device : devices) sharers.push_back(SharerOf(device));
  return sharers;
}
