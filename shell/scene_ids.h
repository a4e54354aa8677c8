// The ids of the screens that SceneHandler can switch to. The two play-screen ids double as the
// game mode that GameData keeps.
#pragma once

namespace sceneIds {

inline constexpr int kMainMenu = 1;
inline constexpr int kTwoPlayers = 2;
inline constexpr int kAgainstComputer = 3;
inline constexpr int kSetup = 5;

}  // namespace sceneIds
