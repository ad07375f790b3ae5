#include "scenario.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "ppdev emulation: %s\n", why.c_str());
  std::_Exit(121);
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

const std::pair<const char*, ScenarioKind> kNames[] = {
    {"ready", ScenarioKind::Ready},
    {"no-device", ScenarioKind::NoDevice},
    {"no-permission", ScenarioKind::NoPermission},
    {"no-entry", ScenarioKind::NoEntry},
    {"no-address", ScenarioKind::NoAddress},
    {"held-exclusively", ScenarioKind::HeldExclusively},
    {"printer-driver", ScenarioKind::PrinterDriver},
    {"claim-blocks", ScenarioKind::ClaimBlocks},
    {"claim-interrupted", ScenarioKind::ClaimInterrupted},
    {"io-error", ScenarioKind::IoError},
};

bool TakesNumber(ScenarioKind kind) {
  return kind == ScenarioKind::ClaimBlocks || kind == ScenarioKind::IoError;
}

unsigned long Number(const std::string& text, const std::string& scenario) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') Refuse("scenario " + scenario + " needs a number");
  return value;
}

}  // namespace

Scenario ScenarioFromEnvironment() {
  Scenario scenario;
  std::string text = Variable("KELVARO_PPDEV_SCENARIO");
  if (!text.empty()) {
    std::string name = text.substr(0, text.find(':'));
    bool known = false;
    for (const auto& [candidate, kind] : kNames) {
      if (name == candidate) {
        scenario.kind = kind;
        known = true;
      }
    }
    if (!known) Refuse("unknown scenario " + text);
    bool hasNumber = name.size() < text.size();
    if (hasNumber != TakesNumber(scenario.kind)) Refuse("scenario " + text + ": wrong number");
    if (hasNumber) scenario.number = Number(text.substr(name.size() + 1), text);
    if (scenario.kind == ScenarioKind::IoError && scenario.number == 0)
      Refuse("io-error counts accesses from 1");
  }
  std::istringstream words(Variable("KELVARO_PPDEV_WORKBENCH"));
  for (std::string word; words >> word;) scenario.workbenchOptions.push_back(word);
  scenario.logFile = Variable("KELVARO_PPDEV_LOG");
  return scenario;
}
