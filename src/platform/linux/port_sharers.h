#pragma once
#include <string>
#include <vector>

#include "platform/pc/port_events.h"

// The devices the kernel lists for a port ("lp", "ppdev0", ...) as who they
// are: the printer driver, another program on a ppdev device, or another
// driver.
std::vector<PortSharer> SharersOf(const std::vector<std::string>& devices);
