/*
 * Turns games won and played into an integer score: 2 of 3 gives 6666.
 */
#include "server/score.h"

namespace server {

int32_t leaderboardScore(int64_t won, int64_t played) {
    if (played <= 0) return 0;
    float ratio = static_cast<float>(won) / static_cast<float>(played);
    return static_cast<int32_t>(ratio * 10000.0f);
}

}  // namespace server
