// The names of the difficulty levels as the screens show them, level 1 first.
#pragma once

#include "rules/deep/levels.h"

namespace difficultyNames {

inline constexpr int kLevels = HIGHEST_LEVEL;
inline constexpr const char* kNames[kLevels] = {"Easy", "Normal", "Hard", "Expert", "Master"};

}  // namespace difficultyNames
