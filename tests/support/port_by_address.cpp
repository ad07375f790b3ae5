/*
 * Turns an I/O address into a port and register through the backend's table, then makes the access
 * there.
 */
#include "port_by_address.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

PortPlace PlaceOf(PrinterPortBackend& ports, uint16_t address) {
  // The table is asked for on each access, which a RecordingPort counts in tableQuestions.
  std::optional<PortPlace> place = PlaceIn(ports.Table(), address);
  if (!place) throw std::invalid_argument("no printer port register at " + std::to_string(address));
  return *place;
}

}  // namespace

uint8_t ReadAt(PrinterPortBackend& ports, uint16_t address) {
  PortPlace place = PlaceOf(ports, address);
  return ports.Read(place.port, place.reg);
}

void WriteAt(PrinterPortBackend& ports, uint16_t address, uint8_t value) {
  PortPlace place = PlaceOf(ports, address);
  ports.Write(place.port, place.reg, value);
}
