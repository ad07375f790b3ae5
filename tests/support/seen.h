#pragma once
#include <string_view>

#include "process_run.h"
#include "screen_model.h"

// What the operator saw: the bytes played onto a screen of 80 by 25.
inline ScreenModel Seen(std::string_view shown) {
  ScreenModel screen;
  screen.Feed(shown);
  return screen;
}

inline ScreenModel Seen(const ProcessRun& run) { return Seen(run.output); }
