/*
 * Translates a king's step into a castling marker, and a move with markers back into board
 * indices.
 */
#include "rules/castling.h"

namespace castlingSquares {

int8_t wingOfKingStep(int8_t piece, int from, int to) {
    if (piece != KING && piece != KING + TEAM_2_OFFSET) return 0;
    bool team2 = isTeam_2(piece);
    // Team 1's king leaves index 4: reaching 6 means the king side, 2 the queen side.
    if (from != kingFrom(team2)) return 0;
    if (to == kingTo(team2, true)) return KING_SIDE_MARK;
    if (to == kingTo(team2, false)) return QUEEN_SIDE_MARK;
    return 0;
}

MoveSquares moveSquaresOf(const Move& move, bool team2) {
    // Markers are negative and would not give an index below.
    if (isCastlingMove(&move)) {
        return {kingFrom(team2), kingTo(team2, move.toRow == KING_SIDE_MARK)};
    }
    return {move.fromRow * 8 + move.fromCol, move.toRow * 8 + move.toCol};
}

}  // namespace castlingSquares
