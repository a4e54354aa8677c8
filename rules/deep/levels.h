// The levels played by the deep search, "Expert" and "Master", and the bounds of their moves.
#pragma once

#include <cstdint>

#include "rules/deep/search.h"

constexpr int EXPERT_LEVEL = 4;
constexpr int MASTER_LEVEL = 5;
constexpr int HIGHEST_LEVEL = MASTER_LEVEL;

inline bool isDeepLevel(int level) { return level == EXPERT_LEVEL || level == MASTER_LEVEL; }

// Wall time for one move: the level's own, less when the mover's clock runs short
// (clockSeconds < 0: no time limit).
DeepLimits deepTimedLimits(int level, int clockSeconds);

// Node bounds standing in for time where a move must be exactly repeatable (headless runs,
// tests): about the nodes the level searches on a slow machine.
DeepLimits deepCountedLimits(int level);
