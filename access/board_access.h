// The running play screen's board for keyboard and screen-reader play: which screen is running,
// whether a tap on the board reaches it (no popup over it), and taps on squares.
#pragma once

#include <string>

class PlayingScene;

namespace boardAccess {

// The play screen of the running scene, or null on the other screens.
PlayingScene* runningPlayScreen();
// A tap on the board would reach the play screen (nothing covers it).
bool boardReachable(const PlayingScene& screen);
// A tap at the centre of the square (board index 0..63), as a finger's.
void tapSquare(int index);
// Why a move cannot be made now, or empty when the side to move may move: the game has ended,
// a move is being shown, the computer is thinking, or a popup covers the board.
std::string whyNoMoveNow(const PlayingScene& screen);

}  // namespace boardAccess
