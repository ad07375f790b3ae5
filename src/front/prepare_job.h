#pragma once

// Attaches the interface, selects the card and holds the operator's
// preparation dialogue up to Enter.
void PrepareJob();
