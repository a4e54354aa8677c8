// Whether a square, a piece or a king is attacked by the other team.
#pragma once

#include "rules/board.h"
#include "rules/position.h"

// True when no piece of the other team attacks the piece on (row, column); true on an empty square.
bool pieceSafe(const Board* board, int row, int column);
// True when the selected team's king is attacked; false when that team has no king.
bool kingInCheck(const Board* board, int8_t team);
// True when the side to move's king is attacked.
bool inCheck(const Position& position);
// True when (row, column) is on the board, empty, and a piece of the team there would be safe.
// Writes the square during the call and restores it.
bool spaceSafe(Board* board, int team, int row, int column);
