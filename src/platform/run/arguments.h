#pragma once
#include <string>
#include <vector>

void SetArguments(std::vector<std::string> arguments);
int ArgumentCount();
// Numbered from 1.
const std::string& Argument(int n);
