// The ids of the screens that SceneHandler can switch to. The two play-screen ids double as the
// game mode that GameData keeps.
#pragma once

#include "state/game_modes.h"

namespace sceneIds {

inline constexpr int kMainMenu = 1;
inline constexpr int kTwoPlayers = gameModes::kTwoPlayers;
inline constexpr int kAgainstComputer = gameModes::kAgainstComputer;
inline constexpr int kSetup = 5;

}  // namespace sceneIds
