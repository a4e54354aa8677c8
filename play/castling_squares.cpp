/*
 * Translates between castling markers and board indices, row * 8 + column. Team 1's back rank is
 * row 0 and Team 2's is row 7.
 */
#include "play/castling_squares.h"

namespace castlingSquares {

namespace {

int square(bool team2, int column) { return (team2 ? 7 : 0) * 8 + column; }

}  // namespace

// Team 1's king going from 4 to 6 is the king side, to 2 the queen side; 4 to 5 gives 0. Castling
// rights are not tested here.
int8_t wingOfKingStep(int8_t piece, int from, int to) {
    if (piece != KING && piece != KING + TEAM_2_OFFSET) return 0;
    bool team2 = isTeam_2(piece);
    if (from != kingFrom(team2)) return 0;
    if (to == kingTo(team2, true)) return KING_SIDE_MARK;
    if (to == kingTo(team2, false)) return QUEEN_SIDE_MARK;
    return 0;
}

int kingFrom(bool team2) { return square(team2, 4); }

int kingTo(bool team2, bool kingSide) { return square(team2, kingSide ? 6 : 2); }

int rookFrom(bool team2, bool kingSide) { return square(team2, kingSide ? 7 : 0); }

int rookTo(bool team2, bool kingSide) { return square(team2, kingSide ? 5 : 3); }

TapSquares tapSquaresOf(const Move& move, bool team2) {
    // Tested first, because a castling's toRow holds a marker, not a row.
    if (isCastlingMove(&move)) {
        return {kingFrom(team2), kingTo(team2, move.toRow == KING_SIDE_MARK)};
    }
    return {move.fromRow * 8 + move.fromCol, move.toRow * 8 + move.toCol};
}

}  // namespace castlingSquares
