#pragma once

// Opens and claims the job's printer port, attaches the interface, selects
// the card and holds the operator's preparation dialogue up to Enter.
void PrepareJob();
