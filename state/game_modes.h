// The kinds of game GameData keeps as its game mode. The play screens' scene ids are the same
// numbers, so that a mode names the screen that plays it.
#pragma once

namespace gameModes {

inline constexpr int kTwoPlayers = 2;
inline constexpr int kAgainstComputer = 3;

}  // namespace gameModes
