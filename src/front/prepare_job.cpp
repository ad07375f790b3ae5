#include "front/prepare_job.h"

#include "hardware/card.h"
#include "hardware/interface.h"
#include "jobs/job_settings.h"
#include "platform/pc/pc_facts.h"
#include "platform/pc/port_io.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "texts/screen_texts.h"

namespace {
// Each settle wait reads the control register this many times.
constexpr uint16_t kSettleCount = 3;
}  // namespace

// The port is had before the interface is attached to it: its claim may wait
// for another program, with the screen so far shown.
void PrepareJob() {
  OpenPrinterPort(Settings.PortBase);
  AttachInterface(Settings.PortBase, kBoxInterruptLine, kSettleCount, nullptr);
  SelectCard(Settings.Slot, Settings.BurnTime);
  ReadCell(0);
  WriteLineEnd();
  for (std::string_view line : kPreparationLines) WriteLine(line);
  WriteLineEnd();
  WriteLine(kEnterWaitLine);
  ReadLine();
}
