#include "platform/linux/shared_port_note.h"

#include <string_view>

#include "platform/linux/ppdev_port.h"

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

// ppdev names a program's device after the minor of its /dev/parportN, in
// hex: "ppdev0"; -1 for another name.
int PpdevMinor(const std::string& device) {
  constexpr std::string_view kPrefix = "ppdev";
  if (!device.starts_with(kPrefix) || device.size() == kPrefix.size()) return -1;
  std::string digits = device.substr(kPrefix.size());
  if (digits.size() > 2 || digits.find_first_not_of("0123456789abcdef") != std::string::npos) return -1;
  return std::stoi(digits, nullptr, 16);
}

// A registered device as the operator knows it, and what would take it off
// the port.
struct Sharer {
  std::string who;
  std::string remedy;
};

Sharer SharerOf(const std::string& device) {
  if (device == "lp") return {"lp (the printer driver)", "unloading lp (sudo modprobe -r lp)"};
  if (int minor = PpdevMinor(device); minor >= 0)
    return {device + " (another program on " + PpdevPath(minor) + ")", "ending that program"};
  return {device, "unloading the driver of " + device};
}

}  // namespace

// Who the kernel lists on the port beside kelvaro, and what gives kelvaro
// the port alone; without a list (a kernel without the entry) lp is named
// as the likely one.
std::string SharedPortNote(int parport, const std::vector<std::string>& devices) {
  std::vector<std::string> who, remedies;
  for (const std::string& device : devices) {
    Sharer sharer = SharerOf(device);
    who.push_back(sharer.who);
    remedies.push_back(sharer.remedy);
  }
  std::string sharing = who.empty() ? "another driver (lp, say)" : Listed(who) + ", registered for the port";
  std::string remedy = remedies.empty() ? "unloading lp (sudo modprobe -r lp) gives" :
                       Listed(remedies) + (remedies.size() > 1 ? " give" : " gives");
  return PpdevPath(parport) + " is shared with " + sharing +
         ": a program that waits for the port meanwhile can stall the job; " + remedy +
         " the port to kelvaro alone";
}
