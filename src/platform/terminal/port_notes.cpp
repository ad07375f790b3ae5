#include "platform/terminal/port_notes.h"

#include "platform/terminal/console.h"
#include "platform/terminal/port_event_text.h"
#include "platform/terminal/stderr_note.h"

void PortNotes::HearPortEvent(const PortEvent& event) {
  if (std::holds_alternative<PortClaimMayWait>(event))
    FlushConsole();
  else if (std::holds_alternative<PulsesStretched>(event))
    HoldNote(PortEventText(event));  // it explains how the run went: told after the screen's last
  else
    WriteNote(PortEventText(event));
}
