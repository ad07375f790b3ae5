#pragma once
#include <cstdint>

// One byte to or from one register of the interface box's bus, over the
// printer port that AttachInterface bound.
void BusWrite(uint8_t busRegister, uint8_t value);
uint8_t BusRead(uint8_t busRegister);
void SettleWait();
uint8_t AssembleNibbles(uint8_t first, uint8_t second);
