// Money as the family screens show it: the language manager's format, or
// "$" and thousands separated by commas when it has none.
#pragma once

#include <cstdint>
#include <string>

std::string MoneyText(int32_t amount);
