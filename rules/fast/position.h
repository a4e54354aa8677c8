// The position as the fast search keeps it: square sets per team and kind, plus the board codes.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/execute.h"
#include "rules/fast/bitboards.h"

// Team index: 0 for Team 1 (moves up the rows), 1 for Team 2.
constexpr int FAST_TEAM_1 = 0;
constexpr int FAST_TEAM_2 = 1;

// The team index of a team selector, and the selector of a team index.
constexpr int fastSideOf(int team) { return team == TEAM_1 ? FAST_TEAM_1 : FAST_TEAM_2; }
constexpr int teamOfFastSide(int side) { return teamSelector(side == FAST_TEAM_2); }

// Castling-lost bits, the four process-wide flags packed.
constexpr uint8_t LOST_TEAM_1_KING_SIDE = 1;
constexpr uint8_t LOST_TEAM_1_QUEEN_SIDE = 2;
constexpr uint8_t LOST_TEAM_2_KING_SIDE = 4;
constexpr uint8_t LOST_TEAM_2_QUEEN_SIDE = 8;

struct PieceSets {
    Bitboard byKind[2][7];  // [team][kind 1..6]; slot 0 holds all pieces of the team
    Bitboard occupied;
};

struct FastPosition {
    PieceSets sets;
    int8_t squares[64];    // codes exactly as on a Board
    uint8_t castlingLost;  // LOST_* bits
    int8_t passedColumn;   // column of the enemy pawn that just stepped two rows, when a pawn can
                           // take it
    uint8_t side;          // team index to move
};

inline int teamOfCode(int8_t code) { return code > TEAM_2_OFFSET ? FAST_TEAM_2 : FAST_TEAM_1; }
inline int kindOfCode(int8_t code) { return code > TEAM_2_OFFSET ? code - TEAM_2_OFFSET : code; }
inline int8_t codeOf(int team, int kind) {
    return static_cast<int8_t>(team == FAST_TEAM_2 ? kind + TEAM_2_OFFSET : kind);
}

// True for the boards the fast search handles exactly: every square holds 0 or a piece code, no
// team has two kings, and no team has so many pieces that its moves could overflow a move list.
bool fastSearchSupports(const Board* board);

uint8_t packCastlingRights(const CastlingRights& rights);

// Builds the position; passedColumn is taken from the move played just before (the empty move
// when none), as the generator reads it.
void loadFastPosition(FastPosition* position, const Board* board, int side, uint8_t castlingLost,
                      const Move* previousMove);

void writeBoard(const FastPosition& position, Board* board);

// The column a pawn of `side` could take en passant after an enemy double step onto
// `column`, or -1 when no pawn of `side` stands beside it.
int8_t passedColumnFor(const PieceSets& sets, int side, int column);
