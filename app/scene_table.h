// The game's screens by scene id, handed to SceneHandler at launch.
#pragma once

// 1 main menu, 2 two-player play screen, 3 play screen against the computer, 5 setup screen.
void registerGameScenes();
