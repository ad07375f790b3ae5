#pragma once
#include <cstdint>
#include <functional>

// One cell of a burn job: progress step, pulse and verify, the burn error
// prompt when it failed, the Esc test; again as often as the operator asks.
// The value is taken once, on the first attempt after its progress step, so
// a retry burns the same byte again.
void BurnWithRetry(uint16_t cell, const std::function<uint8_t()>& takeValue);
// The same with a burn of its own for each attempt (BurnCell above).
void BurnWithRetryBy(uint16_t cell, const std::function<uint8_t()>& takeValue,
                     const std::function<bool(uint16_t cell, uint8_t value)>& burn);
