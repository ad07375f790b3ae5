/*
 * Plays the printer ports for a test: an access comes in as port index and register, is turned
 * into an address through the table, and goes into the log under that address. Status values come
 * from the test's script, the other registers from what was last written.
 */
#include "recording_port.h"

#include <algorithm>
#include <cstdio>

void PrintTo(const PortAccess& access, std::ostream* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %03Xh %02Xh",
                access.direction == PortDirection::In ? "in " : "out", access.address,
                access.value);
  *out << text;
}

PortAccess In(uint16_t address, uint8_t value) { return {PortDirection::In, address, value}; }
PortAccess Out(uint16_t address, uint8_t value) { return {PortDirection::Out, address, value}; }

bool RecordingPort::IsStatus(uint16_t address) const {
  // A base of 0 marks a port that is absent, so address 1 is not taken for its status register.
  for (uint16_t base : table_)
    if (base != 0 && address == base + 1) return true;
  return false;
}

uint8_t RecordingPort::Status(uint16_t address) {
  if (!statusQueue.empty()) {
    uint8_t value = statusQueue.front();
    statusQueue.pop_front();
    return value;
  }
  if (statusFunction) return statusFunction(address);
  return defaultStatus;
}

uint16_t RecordingPort::AddressOf(int index, PortRegister reg) const {
  return static_cast<uint16_t>(table_[index] + static_cast<uint16_t>(reg));
}

uint8_t RecordingPort::Read(int index, PortRegister reg) {
  uint16_t address = AddressOf(index, reg);
  // The remainder keeps the index inside the 400h cells: 37Ah is its own cell, 77Ah would share
  // it.
  uint8_t value = IsStatus(address) ? Status(address) : latched_[address % latched_.size()];
  // The connector's answer replaces the value, but a status read has already used up a queue entry
  // by then.
  if (connector != nullptr && index == 0) value = connector->Read(static_cast<uint8_t>(reg));
  log.push_back(In(address, value));
  return value;
}

void RecordingPort::Write(int index, PortRegister reg, uint8_t value) {
  uint16_t address = AddressOf(index, reg);
  log.push_back(Out(address, value));
  if (!IsStatus(address)) latched_[address % latched_.size()] = value;
  if (connector != nullptr && index == 0) connector->Write(static_cast<uint8_t>(reg), value);
}

std::vector<PortAccess> RecordingPort::Since(size_t from) const {
  return {log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end()};
}
