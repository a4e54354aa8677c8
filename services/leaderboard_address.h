// Where the leaderboard service is: $PASSANT_LEADERBOARD_URL on the desktop and headless, the
// page's own config in the browser (which sets it at start). Empty by default, and then the game
// keeps its scores on the device, as it always has.
#pragma once

#include <string>

namespace leaderboardAddress {

inline constexpr const char* kVariable = "PASSANT_LEADERBOARD_URL";

// The configured address without a trailing "/", or empty.
std::string configured();
// Sets the address (the page's config); an empty one goes back to the environment's.
void set(const std::string& address);
// "http://host[:port]" or "https://host[:port]", nothing after the port.
bool usable(const std::string& address);

}  // namespace leaderboardAddress
