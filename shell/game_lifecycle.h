// One-time set-up of the engine and the game state, and the tear-down at shutdown.
#pragma once

namespace kFrameworks {

// Frame interval, design resolution (768 x 1024, fixed width), iOS services, GameData::init.
void initGame();
// Destroys the Audio, Internet and GameData instances, in that order.
void deleteAllPointerData();
// Ends the frame loop (and, on iOS, the process). The sender is ignored.
void exitGame(void* sender);

}  // namespace kFrameworks
