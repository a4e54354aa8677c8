// Boards and games written the way a chess player reads them.
#pragma once

#include <string>

#include "rules/board.h"

class GameData;

// Eight rows from row 7 (top) down to row 0; "KQRBNP" are Team 1, "kqrbnp" Team 2, "." empty.
void placePosition(Board* board, const char* const rows[8]);
// Plays one half-move for the side to move as the screens do: undo point, move, queue, turn,
// position. Squares are named "E2"; "O-O" and "O-O-O" castle; promotion is the kind a pawn on
// the last row becomes (0 for a queen).
void playMove(GameData* game, const std::string& from, const std::string& to = "",
              int promotion = 0);
// Takes the newest move back as the screens do, then rebuilds the history state.
void undoMove(GameData* game);
