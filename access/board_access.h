// The running play screen's board for keyboard and screen-reader play: which screen is running,
// and whether a tap on the board would reach it (no popup over it).
#pragma once

#include <string>

class PlayingScene;

namespace boardAccess {

// The play screen of the running scene, or null on the other screens.
PlayingScene* runningPlayScreen();
// A tap on the board would reach the play screen (nothing covers it).
bool boardReachable(const PlayingScene& screen);
// Why a move cannot be made now, or empty when the side to move may move: the game has ended,
// a move is being shown, the computer is thinking, or a popup covers the board.
std::string whyNoMoveNow(const PlayingScene& screen);

}  // namespace boardAccess
