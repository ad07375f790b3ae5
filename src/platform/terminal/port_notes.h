#pragma once
#include "platform/pc/port_events.h"

// The port backend's events for the operator, on stderr beside the screen:
// a note when it comes, the stretched pulses held for the run's end, and the
// screen so far shown before a claim that may wait.
class PortNotes : public PortEventListener {
 public:
  void HearPortEvent(const PortEvent& event) override;
};
