// Legal moves of a team, in a fixed order, each tried on a copy of the position.
#pragma once

#include "rules/board.h"

// Every legal move of the team, scored with evaluateBoard of the position after it at level.
// The caller owns the set.
MoveSet* getLegalMoves(const Board* board, int team, const Move* previousMove, int level);
// The legal moves of the team's piece on one square (index 0..63), each with score 1;
// an empty set when that square holds no piece of the team.
MoveSet* getSimpleLegaMoves(const Board* board, int team, const Move* previousMove,
                            int squareIndex);
// The same, only the moves onto square `to` (0..63) and the castlings: each other candidate
// needs no test of the king's safety.
MoveSet* getSimpleLegaMovesTo(const Board* board, int team, const Move* previousMove, int from,
                              int to);

// The legal move of team from square `from` to square `to` (indices 0..63), a castling given as
// the king's two-column step. Fills move and returns true when there is one.
bool legalMoveBetween(const Board* board, int team, const Move* previousMove, int from, int to,
                      Move* move);
