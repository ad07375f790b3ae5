/*
 * Fills the gaps in a test's services with process-wide fakes and starts the runtime on the
 * result.
 */
#include "fresh_runtime.h"

#include "fake_devices.h"
#include "recording_port.h"

namespace {

constexpr PortBaseTable kNoPorts{0, 0, 0};

FakeKeyboard noKeys;
FakeClock noWaits;
RecordingPort noPorts(kNoPorts);
FakeStderr unread;

}  // namespace

void ResetRuntimeFor(TestServices services, const std::vector<std::string>& arguments) {
  // These objects outlive each test, so what an earlier run left in them is wiped before the
  // reset.
  noKeys = FakeKeyboard();
  noWaits = FakeClock();
  noPorts = RecordingPort(kNoPorts);
  unread.output.clear();
  Machine machine{services.screen, services.keyboard ? *services.keyboard : noKeys,
                  services.clock ? *services.clock : noWaits,
                  services.ports ? *services.ports : noPorts, services.errors ? *services.errors : unread};
  ResetRuntime(machine, arguments);
}
