#pragma once
#include <string>

#include "texts/screen_texts.h"

// The dialogue's line before a job begins, which the operator answers with
// Enter.
inline const std::string kEnterLine{kEnterWaitLine};
