/*
 * Turns environment variables into a Scenario, and a Scenario into settings on the emulated
 * kernel. ScenarioFromEnvironment looks up the name, reads the numbers behind it and checks them
 * against the kind, ending the process with status 121 on a mismatch. SetUpScenario relies on
 * those checks and changes only what differs from a ready machine, so the kernel must still hold
 * its defaults when it is called.
 */
#include "scenario.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "emulated_kernel.h"

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "ppdev emulation: %s\n", why.c_str());
  // _Exit runs no exit handlers or static destructors of the program under test; stderr is
  // unbuffered, so the message is already out.
  std::_Exit(121);
}

// An unset variable and an empty one give the same result.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

const std::pair<const char*, ScenarioKind> kNames[] = {
    {"ready", ScenarioKind::Ready},
    {"no-device", ScenarioKind::NoDevice},
    {"no-permission", ScenarioKind::NoPermission},
    {"no-entry", ScenarioKind::NoEntry},
    {"no-port", ScenarioKind::NoPort},
    {"no-address", ScenarioKind::NoAddress},
    {"held-exclusively", ScenarioKind::HeldExclusively},
    {"printer-driver", ScenarioKind::PrinterDriver},
    {"claim-blocks", ScenarioKind::ClaimBlocks},
    {"claim-race", ScenarioKind::ClaimRace},
    {"claim-waits", ScenarioKind::ClaimWaits},
    {"io-error", ScenarioKind::IoError},
    {"removed", ScenarioKind::Removed},
    {"removed-while-held", ScenarioKind::RemovedWhileHeld},
};

// How many numbers follow the name, each behind a colon.
size_t NumbersTaken(ScenarioKind kind) {
  switch (kind) {
    case ScenarioKind::ClaimBlocks:
    case ScenarioKind::ClaimRace:
    case ScenarioKind::IoError:
    case ScenarioKind::Removed:
    case ScenarioKind::RemovedWhileHeld:
      return 1;
    case ScenarioKind::ClaimWaits:
      return 2;
    default:
      return 0;
  }
}

// For these kinds the first number is the index of a port access, so 0 is refused; for the other
// kinds that take a number it is a time, and 0 is allowed.
bool CountsAccesses(ScenarioKind kind) {
  return kind == ScenarioKind::IoError || kind == ScenarioKind::Removed ||
         kind == ScenarioKind::ClaimWaits;
}

unsigned long Number(const std::string& text, const std::string& scenario) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 10);
  // strtoul accepts an empty text as 0 with end at the terminator, hence the separate test; "12x"
  // stops at the x and is refused.
  if (text.empty() || *end != '\0') Refuse("scenario " + scenario + " needs a number");
  return value;
}

}  // namespace

Scenario ScenarioFromEnvironment() {
  Scenario scenario;
  std::string text = Variable("KELVARO_PPDEV_SCENARIO");
  if (!text.empty()) {
    // Without a colon, find gives npos and the whole text is the name.
    std::string name = text.substr(0, text.find(':'));
    bool known = false;
    for (const auto& [candidate, kind] : kNames) {
      if (name == candidate) {
        scenario.kind = kind;
        known = true;
      }
    }
    if (!known) Refuse("unknown scenario " + text);
    std::vector<unsigned long> numbers;
    // at stands on the colon before each number. For "claim-waits:3:500" it starts at 11 and reads
    // "3", moves to 13 and reads "500", then reaches the end at 17. A closing colon yields an
    // empty number, which Number refuses.
    for (size_t at = name.size(); at < text.size();) {
      size_t end = text.find(':', at + 1);
      if (end == std::string::npos) end = text.size();
      numbers.push_back(Number(text.substr(at + 1, end - at - 1), text));
      at = end;
    }
    // From here on the count fits the kind, so SetUpScenario can use number and milliseconds
    // without checking that they were given.
    if (numbers.size() != NumbersTaken(scenario.kind)) Refuse("scenario " + text + ": wrong number");
    if (!numbers.empty()) scenario.number = numbers[0];
    if (numbers.size() > 1) scenario.milliseconds = numbers[1];
    if (CountsAccesses(scenario.kind) && scenario.number == 0)
      Refuse("scenario " + name + " counts accesses from 1");
  }
  std::istringstream words(Variable("KELVARO_PPDEV_WORKBENCH"));
  // Runs of blanks count as one separator and there is no quoting, so an option cannot contain a
  // blank.
  for (std::string word; words >> word;) scenario.workbenchOptions.push_back(word);
  scenario.logFile = Variable("KELVARO_PPDEV_LOG");
  scenario.pulseFile = Variable("KELVARO_PPDEV_PULSES");
  return scenario;
}

void SetUpScenario(const Scenario& scenario, EmulatedKernel& kernel) {
  constexpr uint64_t kMillisecond = 1000000;
  // The first number as a time in nanoseconds, used only by the kinds with a holder: 250 becomes
  // 250000000, and 0 becomes kForever.
  uint64_t given = scenario.number != 0 ? scenario.number * kMillisecond : KernelHost::kForever;
  switch (scenario.kind) {
    case ScenarioKind::Ready: break;
    case ScenarioKind::NoDevice: kernel.ppdevLoaded = false; break;
    case ScenarioKind::NoPermission:
      for (int parport = 0; parport < static_cast<int>(kernel.bases.size()); ++parport)
        kernel.openErrors[parport] = EACCES;  // the node's group is not the user's
      break;
    case ScenarioKind::NoEntry: kernel.parportLoaded = false; break;
    case ScenarioKind::NoPort: kernel.bases = {0, 0, 0}; break;
    case ScenarioKind::NoAddress:
      kernel.bases[0] = 0;
      kernel.ListWithoutAddress(0);
      break;
    case ScenarioKind::HeldExclusively:  // registered for itself, and not claimed just now
      kernel.otherProgram = true;
      kernel.otherExclusive = true;
      break;
    case ScenarioKind::PrinterDriver: kernel.drivers = {"lp"}; break;  // lp claims only while it prints
    case ScenarioKind::ClaimWaits:  // another's claim waits unregistered
      kernel.drivers = {"lp"};
      kernel.otherClaimWaitsAtAccess = scenario.number;
      kernel.otherClaimWaitsFor = scenario.milliseconds * kMillisecond;
      break;
    // All three start with another program holding the port through ppdev. ClaimRace also sets the
    // look at which that claim begins; RemovedWhileHeld sets the moment of removal and leaves
    // holdsFor at the kernel's default.
    case ScenarioKind::ClaimBlocks:
    case ScenarioKind::ClaimRace:
    case ScenarioKind::RemovedWhileHeld:
      kernel.otherProgram = true;
      kernel.holder = "ppdev";
      if (scenario.kind == ScenarioKind::ClaimRace) kernel.holderClaimsAtLook = 1;
      if (scenario.kind == ScenarioKind::RemovedWhileHeld) kernel.removedAt = given;
      else kernel.holdsFor = given;
      break;
    // The number goes in as a count of accesses here, not converted to time.
    case ScenarioKind::IoError: kernel.failsFromAccess = scenario.number; break;
    case ScenarioKind::Removed: kernel.removedAtAccess = scenario.number; break;
  }
}
