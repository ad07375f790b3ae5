#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// What a printer port backend has for the operator, as facts; the terminal
// words them (PortEventText) and writes them beside the screen. A device is
// named as the kernel has it: "/dev/parport0".

// The port is about to be claimed, which may wait for another program: what
// the screen holds so far must be seen meanwhile.
struct PortClaimMayWait {};

// Another program holds the port, and the claim waits until it lets go.
struct PortHeldByAnother {
  std::string device;
};

// A device the kernel lists on the port beside kelvaro's.
struct PortSharer {
  enum class Kind {
    PrinterDriver,  // lp
    Program,        // another program's ppdev device
    OtherDriver,
  };
  Kind kind;
  std::string name;           // as listed: "lp", "ppdev0", "plip"
  std::string programDevice;  // a Program's /dev/parportN
};

// The port is claimed beside other devices, not for kelvaro alone; without
// sharers the kernel listed none.
struct PortClaimedShared {
  std::string device;
  std::vector<PortSharer> sharers;
};

// Printer port `port` (1 to 3) is reached by direct port access, not through
// its ppdev device.
struct PortReachedDirectly {
  int port;
  std::string device;
};

// Why programming pulses may have lasted too long.
enum class PulseCause {
  SharedPortWait,   // a program that waited for the shared port
  AdapterRequests,  // a USB adapter, whose every access is a request
  LateMachine,      // a heavy load, or the process stopped
};

struct StretchedPulse {
  uint16_t cell;
  unsigned time;    // milliseconds asked for
  uint64_t lasted;  // milliseconds
};

// Pulses that lasted more than twice their time: the first few named, the
// rest counted.
struct PulsesStretched {
  uint64_t count = 0;
  std::vector<StretchedPulse> named;
  uint64_t longest = 0;  // milliseconds, of all of them
  PulseCause cause = PulseCause::LateMachine;
  std::string device;  // of SharedPortWait and AdapterRequests
};

using PortEvent = std::variant<PortClaimMayWait, PortHeldByAnother, PortClaimedShared,
                               PortReachedDirectly, PulsesStretched>;

// Hears what a port backend has for the operator; picked once by the
// program's main.
class PortEventListener {
 public:
  virtual ~PortEventListener() = default;
  virtual void HearPortEvent(const PortEvent& event) = 0;
};
