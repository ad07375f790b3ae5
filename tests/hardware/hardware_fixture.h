#pragma once
#include "hardware/card.h"
#include "hardware/interface.h"
#include "support/port_fixture.h"

// The hardware's procedures on a fresh run's platform over a recording port.
class HardwareTest : public PortTest {};
