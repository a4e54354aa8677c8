// The store keys that carry the setup screen's choices to the next game: the setup screen
// writes them and GameData::init reads them (GameData stores its level and colour back under
// them with its other settings).
#pragma once

namespace newGameKeys {

inline constexpr const char* kColor = "KEY_GAMEDATA_COLOR";           // bool: the player is White
inline constexpr const char* kDifficulty = "KEY_GAMEDATA_DIFFICUTY";  // int: level 1 to 3
inline constexpr const char* kTimeLimit = "KEY_GAMEDATA_TIME_LIMIT";  // int: minutes, -1 none
inline constexpr const char* kIncrement = "KEY_GAMEDATA_INCREMENT";   // int: seconds a move

// The time limits the setup screen offers, in minutes; any other stored limit means none.
inline constexpr int kTimeLimits[] = {5, 15, 30, 60};
inline constexpr int kLongestTimeLimit = 60;
// The increments it offers with each limit, in seconds; any other stored increment means none.
inline constexpr int kIncrements[] = {0, 2, 5, 10};

}  // namespace newGameKeys
