#pragma once
// Numbers as every game writes them into its game record.
#include <string>

namespace shell {

// Seconds in general format: at most seven significant digits, a point as
// the decimal separator, no trailing zeros ("12.5", "0.3333333").
std::string SecondsText(float seconds);

}  // namespace shell
