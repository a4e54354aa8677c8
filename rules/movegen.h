// Legal moves of a team, in a fixed order, each tried on a copy of the position.
#pragma once

#include "rules/board.h"
#include "rules/position.h"

// Every legal move of the side to move, scored with evaluateBoard of the position after it at
// level. The caller owns the set.
MoveSet* legalMoves(const Position& position, int level);
// The legal moves of the side to move's piece on one square (index 0..63), each with score 1;
// an empty set when that square holds no piece of that side.
MoveSet* legalMovesOfSquare(const Position& position, int squareIndex);
// The legal move of the side to move from square `from` to square `to` (indices 0..63), a
// castling given as the king's two-column step. Fills move and returns true when there is one.
bool legalMoveBetween(const Position& position, int from, int to, Move* move);
// Whether move (as the generators write it: a castling with the castling marks) is legal for the
// side to move; the same answer as looking for it among legalMovesOfSquare, without making a set.
bool isLegalMove(const Position& position, const Move& move);
// legalMovesOfSquare, only the moves onto square `to` (0..63; any other value: none) and the
// castlings: the other candidates need no test of the king's safety.
MoveSet* legalMovesOfSquareTo(const Position& position, int from, int to);

// The same on a board, with the process-wide castling-rights flags (execute.h).
MoveSet* getLegalMoves(const Board* board, int team, const Move* previousMove, int level);
MoveSet* getSimpleLegaMoves(const Board* board, int team, const Move* previousMove,
                            int squareIndex);
bool legalMoveBetween(const Board* board, int team, const Move* previousMove, int from, int to,
                      Move* move);
