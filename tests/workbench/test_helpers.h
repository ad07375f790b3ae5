#pragma once
#include <functional>
#include <string>

// Runs what and expects the workbench to refuse the run; gives what it wrote
// on stderr.
std::string RefusalOf(const std::function<void()>& what);
