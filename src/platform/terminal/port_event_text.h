#pragma once
#include <string>

#include "platform/pc/port_events.h"

// A port backend's event as the operator reads it on stderr; empty for one
// that has nothing to say.
std::string PortEventText(const PortEvent& event);
