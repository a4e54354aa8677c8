// A running game is not lost when the application is interrupted: going to the background or
// closing saves it as the menu button does, and coming back to the game withdraws that save, so
// that only a game the player really left is offered for continuation.
#pragma once

namespace gameInterruption {

// The application goes to the background or is closed.
void saveRunningGame();
// The application is back in the foreground.
void withdrawSave();

}  // namespace gameInterruption
