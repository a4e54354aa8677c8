// The squares a castling changes. A castling move carries markers instead of squares, so the
// screens work out the king's and the rook's squares from the castling side and wing.
#pragma once

#include <cstdint>

#include "rules/board.h"

namespace castlingSquares {

// KING_SIDE_MARK or QUEEN_SIDE_MARK when the piece is a king stepping from its own square two
// columns along its back rank (a castling by touch), else 0.
int8_t wingOfKingStep(int8_t piece, int from, int to);
// Board indices of the king's and the rook's squares before and after a castling.
int kingFrom(bool team2);
int kingTo(bool team2, bool kingSide);
int rookFrom(bool team2, bool kingSide);
int rookTo(bool team2, bool kingSide);

// The two squares a player taps to make a move of the side given by team2: its origin and
// destination, or for a castling the king's square and the one it steps to.
struct TapSquares {
    int from;
    int to;
};
TapSquares tapSquaresOf(const Move& move, bool team2);

}  // namespace castlingSquares
