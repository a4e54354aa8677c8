// A count read from outside text (a flag, an environment variable, a query string): plain
// decimal digits only, no sign or spaces, at most twelve of them, inside [low, high].
#pragma once

#include <cstdint>
#include <string>

namespace server {

inline bool parseDecimal(const std::string& text, int64_t low, int64_t high, int64_t* value) {
    if (text.empty() || text.size() > 12) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

}  // namespace server
