/*
 * Starts the runtime afresh on a test's services and fills the gaps with shared fakes that have no
 * keys, no real waiting and no ports.
 */
#include "fresh_runtime.h"

#include "fake_devices.h"

namespace {

class NoPrinterPorts : public PrinterPortBackend {
 public:
  PortBaseTable Table() override { return {0, 0, 0}; }
  uint8_t Read(uint16_t) override { return 0xFF; }  // not reached: no address is a port's
  void Write(uint16_t, uint8_t) override {}
  void Release() override {}
};

FakeKeyboard noKeys;
FakeClock noWaits;
NoPrinterPorts noPorts;

}  // namespace

void ResetRuntimeFor(TestServices services, const std::vector<std::string>& arguments) {
  // Assigned anew because these outlive a test: the clock's time and recorded delays would
  // otherwise carry over. noPorts has no state to reset.
  noKeys = FakeKeyboard();
  noWaits = FakeClock();
  Machine machine{services.screen, services.keyboard ? *services.keyboard : noKeys,
                  services.clock ? *services.clock : noWaits,
                  services.ports ? *services.ports : noPorts};
  ResetRuntime(machine, arguments);
}
