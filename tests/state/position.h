// Boards and games written the way a chess player reads them.
#pragma once

#include <string>

#include "rules/board.h"

class GameData;

// The board of a position in FEN: white is Team 1, rank 1 is row 0. The other fields must read
// but the board is all the game state is given.
Board boardOf(const std::string& fen);
// Plays one half-move for the side to move as the screens do: undo point, move, queue, turn,
// position. Squares are named "E2"; "O-O" and "O-O-O" castle; promotion is the kind a pawn on
// the last row becomes (0 for a queen).
void playMove(GameData* game, const std::string& from, const std::string& to = "",
              int promotion = 0);
// Takes the newest move back as the screens do, then rebuilds the history state.
void undoMove(GameData* game);
