#pragma once
// Game record text: the numbers as every game writes them, and the cut
// into fields.
#include <string>
#include <vector>

namespace shell {

// Cuts at every ",", keeping empty pieces and trimming nothing: how a game
// record becomes the upload form, and how a routine's step list is read.
std::vector<std::string> CutAtCommas(const std::string& text);

// Seconds in general format: at most seven significant digits, a point as
// the decimal separator, no trailing zeros ("12.5", "0.3333333").
std::string SecondsText(float seconds);

}  // namespace shell
