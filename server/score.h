// The leaderboard score of a level: won / played x 10000 in single precision, truncated.
#pragma once

#include <cstdint>

namespace server {

// 0 when nothing was played.
int32_t leaderboardScore(int64_t won, int64_t played);

}  // namespace server
