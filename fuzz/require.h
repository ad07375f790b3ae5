#pragma once

// A property that does not hold stops the fuzzer at once, on the input that
// broke it.
[[noreturn]] inline void Fault() { __builtin_trap(); }

inline void Require(bool holds) {
  if (!holds) Fault();
}
