// Applying a move to a board, and the castling-rights flags it keeps.
#pragma once

#include "rules/board.h"

// Process-wide; true means that castling on that side is no longer allowed for that team.
extern bool team1KingSideCastlingLost;
extern bool team1QueenSideCastlingLost;
extern bool team2KingSideCastlingLost;
extern bool team2QueenSideCastlingLost;

// All four flags at one time, for code that must put them back.
struct CastlingRights {
    bool team1KingSideLost;
    bool team1QueenSideLost;
    bool team2KingSideLost;
    bool team2QueenSideLost;
};

void resetCastlingRights();
CastlingRights saveCastlingRights();
void restoreCastlingRights(const CastlingRights& rights);

// Applies a move without checking it; previousMove is read for en passant only. A pawn on its
// last row becomes the move's promotionKind.
void executeMove(Board* board, const Move* move, const Move* previousMove);
