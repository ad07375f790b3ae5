#include "platform/terminal/port_event_text.h"

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

std::string Text(const PortClaimMayWait&) { return {}; }

std::string Text(const PortHeldByAnother& held) {
  return "another program holds " + held.device +
         "; kelvaro waits until it lets go (Ctrl-C ends the wait)";
}

std::string WhoShares(const PortSharer& sharer) {
  switch (sharer.kind) {
    case PortSharer::Kind::PrinterDriver: return sharer.name + " (the printer driver)";
    case PortSharer::Kind::Program:
      return sharer.name + " (another program on " + sharer.programDevice + ")";
    case PortSharer::Kind::OtherDriver: break;
  }
  return sharer.name;
}

// What takes the sharer off the port.
std::string SharerRemedy(const PortSharer& sharer) {
  switch (sharer.kind) {
    case PortSharer::Kind::PrinterDriver: return "unloading lp (sudo modprobe -r lp)";
    case PortSharer::Kind::Program: return "ending that program";
    case PortSharer::Kind::OtherDriver: break;
  }
  return "unloading the driver of " + sharer.name;
}

// Without a list (a kernel without the entry) lp is named as the likely one.
std::string Text(const PortClaimedShared& shared) {
  std::vector<std::string> who, remedies;
  for (const PortSharer& sharer : shared.sharers) {
    who.push_back(WhoShares(sharer));
    remedies.push_back(SharerRemedy(sharer));
  }
  std::string sharing = who.empty() ? "another driver (lp, say)" : Listed(who) + ", registered for the port";
  std::string remedy = remedies.empty() ? "unloading lp (sudo modprobe -r lp) gives" :
                       Listed(remedies) + (remedies.size() > 1 ? " give" : " gives");
  return shared.device + " is shared with " + sharing +
         ": a program that waits for the port meanwhile can stall the job; " + remedy +
         " the port to kelvaro alone";
}

std::string Text(const PortReachedDirectly& direct) {
  return "printer port " + std::to_string(direct.port) + " is reached directly, without " +
         direct.device + ": another driver (lp, say) may use the port meanwhile; "
         "loading ppdev (sudo modprobe ppdev) prevents that";
}

std::string CauseText(const PulsesStretched& pulses) {
  switch (pulses.cause) {
    case PulseCause::SharedPortWait:
      return "a program that waited for the shared port " + pulses.device +
             " (ppdev holds every request meanwhile); unload lp (sudo modprobe -r lp) for a burn";
    case PulseCause::AdapterRequests:
      return "every access to " + pulses.device + " is a request to its adapter";
    case PulseCause::LateMachine: break;
  }
  return "the machine did not run kelvaro in time (a heavy load, or the process stopped)";
}

std::string Text(const PulsesStretched& pulses) {
  std::string text = std::to_string(pulses.count) +
                     (pulses.count == 1 ? " programming pulse" : " programming pulses") +
                     " lasted more than twice the time asked for:";
  for (size_t at = 0; at < pulses.named.size(); ++at) {
    const StretchedPulse& pulse = pulses.named[at];
    text += (at == 0 ? " cell " : ", cell ") + std::to_string(pulse.cell) + " " +
            std::to_string(pulse.lasted) + " ms of " + std::to_string(pulse.time);
  }
  if (pulses.count > pulses.named.size())
    text += " and " + std::to_string(pulses.count - pulses.named.size()) + " more, the longest " +
            std::to_string(pulses.longest) + " ms";
  return text + "; likely cause: " + CauseText(pulses);
}

}  // namespace

std::string PortEventText(const PortEvent& event) {
  return std::visit([](const auto& fact) { return Text(fact); }, event);
}
