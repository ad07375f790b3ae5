/*
 * Holds the shared settings and computes range ends in unsigned arithmetic, where wrapping is well
 * defined.
 */
#include "jobs/job_settings.h"

JobSettings Settings;

int32_t LastCell(uint16_t startAddress, int32_t length) {
  uint32_t sum = uint32_t{startAddress} + static_cast<uint32_t>(length) - 1u;
  return static_cast<int32_t>(sum);
}
