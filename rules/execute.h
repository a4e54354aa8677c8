// Applying a move to a position value or to a board, and the process-wide castling-rights flags
// the board form keeps for its callers.
#pragma once

#include "rules/board.h"
#include "rules/position.h"

// What playing a move did, for whoever shows or records it.
struct MoveOutcome {
    int8_t moved;  // code of the piece that moved, the king for a castling
    int from;      // the mover's squares (the king's for a castling)
    int to;
    int8_t captured;     // code of the piece taken, 0 for none
    int capturedSquare;  // where it stood (beside the landing square en passant), else -1
    int rookFrom;        // a castling's rook squares, else -1
    int rookTo;
    int8_t promotion;  // the kind the pawn became, else 0
};

// Plays a legal move of the side to move: the board, the castling rights, the side to move and
// the previous move all change. A pawn on its last row becomes the move's promotionKind. An
// ordinary move with a square off the board changes nothing (moved is -1 in what it reports).
MoveOutcome playMove(Position* position, const Move& move);

// Applies a move to a board without checking it, keeping `rights` up to date; previousMove is
// read for en passant only. A pawn on its last row becomes the move's promotionKind.
void executeMove(Board* board, CastlingRights* rights, const Move* move, const Move* previousMove);

// Process-wide; true means that castling on that side is no longer allowed for that team.
extern bool team1KingSideCastlingLost;
extern bool team1QueenSideCastlingLost;
extern bool team2KingSideCastlingLost;
extern bool team2QueenSideCastlingLost;

void resetCastlingRights();
CastlingRights saveCastlingRights();
void restoreCastlingRights(const CastlingRights& rights);

// executeMove on the process-wide flags.
void executeMove(Board* board, const Move* move, const Move* previousMove);
