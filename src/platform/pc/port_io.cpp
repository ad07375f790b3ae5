#include "platform/pc/port_io.h"

#include <optional>
#include <string>

#include "platform/pc/interrupts.h"
#include "platform/pc/pc_facts.h"
#include "platform/run/program_end.h"
#include "texts/hex_number.h"

namespace {

PrinterPortBackend* backend = nullptr;
// Asked of the backend once per run, at the first need.
std::optional<PortBaseTable> table;
// The printer port that the last look into the table found, and its base:
// the bus's accesses all go to one port, and then need no look, neither here
// nor in the backend, which is told the port and the register.
int routedPort = 0;
uint16_t routedBase = 0;  // none yet
PortObserver* observer = nullptr;

enum class Route { PrinterPort, Controller };

[[noreturn]] void NoBackend() { ConsistencyStop("port access before PortIoInit"); }

PrinterPortBackend& Backend() {
  if (backend == nullptr) NoBackend();
  return *backend;
}

const PortBaseTable& Table() {
  if (!table) table = Backend().Table();
  return *table;
}

bool OnRoutedPort(uint16_t address) {
  return routedBase != 0 && static_cast<uint16_t>(address - routedBase) < kPortRegisters;
}

Route LookUpRoute(uint16_t address) {
  if (address == kControllerCommandPort || address == kControllerMaskPort) return Route::Controller;
  if (std::optional<PortPlace> place = PlaceIn(Table(), address)) {
    routedPort = place->port;
    routedBase = Table()[place->port];
    return Route::PrinterPort;
  }
  ConsistencyStop("access to I/O address " + WordInHex(address) +
                  ", neither a printer port register nor the interrupt controller");
}

// A printer port's register is then one of routedPort's.
Route RouteOf(uint16_t address) {
  return OnRoutedPort(address) ? Route::PrinterPort : LookUpRoute(address);
}

PortRegister RoutedRegister(uint16_t address) {
  return static_cast<PortRegister>(address - routedBase);
}

void Observe(PortDirection direction, uint16_t address, uint8_t value) {
  if (observer != nullptr) observer->ObservePortAccess(direction, address, value);
}

}  // namespace

void PortIoInit(PrinterPortBackend& ports) {
  backend = &ports;
  table.reset();
  routedPort = 0;
  routedBase = 0;
  ports.Start();
}

PortBaseTable PrinterPortTable() { return Table(); }

std::string PrinterPortMissingReason(int port) { return Backend().MissingReason(port - 1); }

void OpenPrinterPort(uint16_t base) {
  std::optional<PortPlace> place = PlaceIn(Table(), base);
  if (place && place->reg == PortRegister::Data) Backend().Open(place->port);
}

uint8_t PortIn(uint16_t address) {
  uint8_t value = RouteOf(address) == Route::Controller
                      ? ControllerRead(address)
                      : Backend().Read(routedPort, RoutedRegister(address));
  Observe(PortDirection::In, address, value);
  return value;
}

// The observer hears of a write before it takes effect: a write that unmasks
// a waiting interrupt runs its handler inside the write, and the handler's
// accesses belong after it.
void PortOut(uint16_t address, uint8_t value) {
  Route route = RouteOf(address);
  // Taken before the observer's call, after which they would be read again.
  int port = routedPort;
  PortRegister reg = RoutedRegister(address);
  Observe(PortDirection::Out, address, value);
  if (route == Route::Controller)
    ControllerWrite(address, value);
  else
    Backend().Write(port, reg, value);
}

void SetPortObserver(PortObserver* newObserver) { observer = newObserver; }

void ReleasePorts() {
  if (backend != nullptr) backend->Release();
}
