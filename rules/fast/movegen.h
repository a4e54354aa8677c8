// Move generation and application for the fast search: the same legal moves as getLegalMoves
// (in another order), on stack lists, and executeMove's effect on a FastPosition.
#pragma once

#include <cstdint>

#include "rules/fast/position.h"

enum FastMoveType : uint8_t {
    ORDINARY_MOVE,
    DOUBLE_STEP,
    PASSING_CAPTURE,  // en passant
    KING_SIDE_CASTLING,
    QUEEN_SIDE_CASTLING,
};

struct FastMove {
    uint8_t from;
    uint8_t to;
    uint8_t type;
    uint8_t kind;      // moving piece kind 1..6
    uint8_t captured;  // captured kind, 0 for none
    int32_t order;     // sort key, larger first
};

// Room for the candidates of 16 pieces that may all be queens but for the two rooks, bishops and
// knights: every board the game can reach. fastSearchSupports turns away boards that could need
// more.
constexpr int FAST_MOVE_CAPACITY = 336;

struct FastMoveList {
    int count;
    FastMove moves[FAST_MOVE_CAPACITY];
};

// Every move of the side to move that getLegalMoves would consider a candidate; castling is
// already fully checked, the others still need isLegalAfter.
void generateCandidates(const FastPosition& position, FastMoveList* list);

// The position as the generator scores it: the pawn stays a pawn on the last row.
void applyForScoring(const FastPosition& position, const FastMove& move, PieceSets* after);

// executeMove on a copy: promotion (to `promotion`, a kind 2..5), en passant, castling-lost
// bits, and the next side to move.
void applyMove(const FastPosition& position, const FastMove& move, FastPosition* after,
               int promotion = QUEEN);

// True when the moving side's king is not attacked in `after` (or the move is a castling).
bool isLegalAfter(const PieceSets& after, int side, const FastMove& move);

// True when `square` is attacked by `attacker`'s pieces.
bool squareAttacked(const PieceSets& sets, int square, int attacker);

bool sideInCheck(const PieceSets& sets, int side);

// The generator's Move record for a fast move of `side`.
Move toMove(const FastMove& move, int side);
