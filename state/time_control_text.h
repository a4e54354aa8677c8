// A game's time control as the setup screen and the clock panel write it: "5 + 2" for five
// minutes a side and two seconds added after each move.
#pragma once

#include <string>

// minutes <= 0: no limit, "No limit".
inline std::string timeControlText(int minutes, int incrementSeconds) {
    if (minutes <= 0) return "No limit";
    return std::to_string(minutes) + " + " +
           std::to_string(incrementSeconds > 0 ? incrementSeconds : 0);
}
