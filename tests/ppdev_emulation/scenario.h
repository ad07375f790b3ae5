#pragma once
#include <string>
#include <vector>

// What the emulated machine has and what else uses its ports, read once from
// the environment of the program under test:
//
//   KELVARO_PPDEV_SCENARIO   one of the names below, "ready" when unset
//   KELVARO_PPDEV_WORKBENCH  kelvaro-sim options for what hangs on the ports
//                            (--chip, --type, --slot, --box-port, --no-vpp,
//                            --pulse, --weak), separated by blanks
//   KELVARO_PPDEV_LOG        file that gets one line per request, see request_log.h
//   KELVARO_PPDEV_PULSES     file that gets one line per programming pulse, see
//                            pulse_log.h
enum class ScenarioKind {
  Ready,             // parport_pc and ppdev loaded, nothing else on the ports
  NoDevice,          // ppdev not loaded: no /dev/parportN
  NoPermission,      // /dev/parportN belongs to a group the user is not in
  NoEntry,           // parport not loaded: no /proc/sys/dev/parport at all
  NoPort,            // parport loaded, parport_pc not: the table has no parportN
  NoAddress,         // parport0 has no I/O address (base-addr 0), ppdev reaches it
  HeldExclusively,   // another program registered the port exclusively, idle just now
  PrinterDriver,     // lp registered beside, idle
  ClaimBlocks,       // another program holds the claim for a while ("claim-blocks:MS")
  ClaimRace,         // as ClaimBlocks, from just after the first look at devices/active
                     // ("claim-race:MS")
  ClaimWaits,        // lp beside, and another program's claim waits from the Nth access
                     // on for MS ms ("claim-waits:N:MS")
  IoError,           // the port fails from its Nth access on ("io-error:N")
  Removed,           // the port goes away at its Nth access ("removed:N")
  RemovedWhileHeld,  // another program holds the claim for ever, and the port goes
                     // away MS ms from the start ("removed-while-held:MS")
};

struct Scenario {
  ScenarioKind kind = ScenarioKind::Ready;
  // ClaimBlocks, ClaimRace: how long the other program keeps the port, 0 for
  // ever. RemovedWhileHeld: when the port goes away. ClaimWaits, IoError,
  // Removed: the number of the port access, from 1.
  unsigned long number = 0;
  // ClaimWaits: how long the other program's claim waits.
  unsigned long milliseconds = 0;
  std::vector<std::string> workbenchOptions;
  std::string logFile;
  std::string pulseFile;
};

// Ends the program with a message on stderr when a variable makes no sense.
Scenario ScenarioFromEnvironment();

class EmulatedKernel;
// The machine of the scenario, on a kernel just made.
void SetUpScenario(const Scenario& scenario, EmulatedKernel& kernel);
