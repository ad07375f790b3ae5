#pragma once
#include <string>

// The dialogue's line before a job begins, which the operator answers with
// Enter.
inline const std::string kEnterLine = "Wenn es losgehen kann, drücken Sie bitte Enter.";
