#pragma once
#include <string_view>

#include "platform/terminal/console.h"
#include "process_run.h"
#include "screen_model.h"
#include "support/fake_devices.h"

// What the operator saw: the bytes played onto a screen of 80 by 25.
inline ScreenModel Seen(std::string_view shown) {
  ScreenModel screen;
  screen.Feed(shown);
  return screen;
}

inline ScreenModel Seen(const ProcessRun& run) { return Seen(run.output); }

// What a run in this process has shown on the screen, once the console has
// sent what it holds.
inline ScreenModel Shown(const FakeScreen& screen) {
  FlushConsole();
  return Seen(screen.output);
}
