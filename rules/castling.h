// The squares of a castling: where the king and the rook stand before and after it, on both
// wings of both teams. A castling move carries markers instead of squares (board.h); everything
// that moves, checks or shows its pieces takes the squares from here.
#pragma once

#include <cstdint>

#include "rules/board.h"

namespace castlingSquares {

// Team 1 castles along row 0, Team 2 along row 7. The squares are board indices.
constexpr int backRank(bool team2) { return team2 ? 7 : 0; }
constexpr int kingFrom(bool team2) { return backRank(team2) * 8 + 4; }
constexpr int kingTo(bool team2, bool kingSide) { return backRank(team2) * 8 + (kingSide ? 6 : 2); }
constexpr int rookFrom(bool team2, bool kingSide) {
    return backRank(team2) * 8 + (kingSide ? 7 : 0);
}
// Also the square the king crosses.
constexpr int rookTo(bool team2, bool kingSide) { return backRank(team2) * 8 + (kingSide ? 5 : 3); }
// The queen side's square beside the rook: it must be empty, but the king never crosses it.
constexpr int rookPasses(bool team2) { return backRank(team2) * 8 + 1; }

// KING_SIDE_MARK or QUEEN_SIDE_MARK when the piece is a king stepping from its own square to
// a castling destination (two columns along its back rank), else 0.
int8_t wingOfKingStep(int8_t piece, int from, int to);

// The two board indices that name a move of the side given by team2: its origin and
// destination, or for a castling the king's square and the one it steps to.
struct MoveSquares {
    int from;
    int to;
};
MoveSquares moveSquaresOf(const Move& move, bool team2);

}  // namespace castlingSquares
