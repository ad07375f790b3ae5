#pragma once
#include <time.h>

// Milliseconds of the monotonic clock, from any start.
inline long long NowMs() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}
