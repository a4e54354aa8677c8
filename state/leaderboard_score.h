// The leaderboard score of a level, as the game sends it and the leaderboard service ranks by it:
// won / played x 10000 in single precision, truncated.
#pragma once

#include <cstdint>

// 0 when nothing was played. Counts from a damaged store stay within 0..10000.
inline int32_t leaderboardScore(int64_t won, int64_t played) {
    if (played <= 0) return 0;
    if (won < 0) won = 0;
    if (won > played) won = played;
    const float ratio = static_cast<float>(won) / static_cast<float>(played);
    return static_cast<int32_t>(ratio * 10000.0f);
}
