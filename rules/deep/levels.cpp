#include "rules/deep/levels.h"

namespace {

// Seconds a move at most; a search stops deepening after half of it. "Expert" also stops at a
// shallow depth, which puts it between "Hard" and "Master" rather than beside "Master".
constexpr double EXPERT_SECONDS = 0.25;
constexpr int EXPERT_DEPTH = 4;
constexpr double MASTER_SECONDS = 0.9;
constexpr uint64_t EXPERT_NODES = 20000;
constexpr uint64_t MASTER_NODES = 60000;
// A short clock is spread over this many more moves.
constexpr int MOVES_LEFT_ON_CLOCK = 30;

}  // namespace

DeepLimits deepTimedLimits(int level, int clockSeconds) {
    DeepLimits limits;
    limits.seconds = level == MASTER_LEVEL ? MASTER_SECONDS : EXPERT_SECONDS;
    if (level == EXPERT_LEVEL) limits.depth = EXPERT_DEPTH;
    if (clockSeconds >= 0) {
        double share = static_cast<double>(clockSeconds) / MOVES_LEFT_ON_CLOCK;
        if (share < 0.02) share = 0.02;
        if (share < limits.seconds) limits.seconds = share;
    }
    return limits;
}

DeepLimits deepCountedLimits(int level) {
    DeepLimits limits;
    limits.nodes = level == MASTER_LEVEL ? MASTER_NODES : EXPERT_NODES;
    if (level == EXPERT_LEVEL) limits.depth = EXPERT_DEPTH;
    return limits;
}
