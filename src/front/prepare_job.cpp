#include "front/prepare_job.h"

#include "hardware/card.h"
#include "hardware/interface.h"
#include "jobs/job_settings.h"
#include "platform/pc/pc_facts.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

namespace {
constexpr uint16_t kSettleCount = 3;
}  // namespace

void PrepareJob() {
  AttachInterface(Settings.PortBase, kBoxInterruptLine, kSettleCount, nullptr);
  SelectCard(Settings.Slot, Settings.BurnTime);
  ReadCell(0);
  WriteLineEnd();
  WriteLine("- Stellen Sie die Codierschalter gemäß dem gewünschten Eprom ein.");
  WriteLine("- Setzen Sie das Eprom ein.");
  WriteLine("- Legen Sie die Programmierspannung Vpp an.");
  WriteLineEnd();
  WriteLine("Wenn es losgehen kann, drücken Sie bitte Enter.");
  ReadLine();
}
