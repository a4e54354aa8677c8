/*
 * Scores a board by walking its 64 squares: material, pawn advance and a bonus for unattacked
 * pieces count plus for Team 1 and minus for Team 2. The level selects one row of weights at the
 * start of a call, and pieceSafe is asked afresh for each piece found, so the cost grows with the
 * number of pieces.
 */
#include "rules/evaluate.h"

#include "rules/attacks.h"

namespace {

struct Weights {
    int32_t value[7];  // by piece kind 1..6; slot 0 unused
    int32_t pawnAdvance;
    // An unattacked piece earns value / safetyDivisor on top of its value, cut to a whole number:
    // 500 / 30 gives 16, while a divisor of 1 counts the piece twice. It must not be 0.
    int32_t safetyDivisor;
};

const Weights LEVEL_WEIGHTS[3] = {
    {{0, 100, 500, 300, 350, 500, 1000}, 4, 30},
    {{0, 100, 500, 300, 350, 1000, 5000}, 0, 1},
    {{0, 100, 510, 320, 333, 880, 880}, 6, 1},
};

const Weights& weightsFor(int level) {
    // Callers pass 1..3; anything else is read as the nearest level rather than off the table.
    if (level <= 1) return LEVEL_WEIGHTS[0];
    if (level >= 3) return LEVEL_WEIGHTS[2];
    return LEVEL_WEIGHTS[1];
}

}  // namespace

int32_t evaluateBoard(const Board* board, int level) {
    const Weights& w = weightsFor(level);
    int32_t score = 0;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            int8_t code = getPieceAt(board, row, column);
            if (code == 0) continue;
            if (code >= PAWN && code <= KING) {
                bool safe = pieceSafe(board, row, column);
                int32_t value = w.value[code];
                // A king has no material value of its own: it brings its full weight while
                // unattacked and nothing while attacked, without the divisor.
                if (code == KING) {
                    if (safe) score += value;
                } else {
                    score += value;
                    // At level 1 an unattacked pawn on row 3 brings 100 + 3 * 4 + 100 / 30 = 115.
                    if (code == PAWN) score += row * w.pawnAdvance;
                    if (safe) score += value / w.safetyDivisor;
                }
            } else if (code >= PAWN + TEAM_2_OFFSET && code <= KING + TEAM_2_OFFSET) {
                int kind = code - TEAM_2_OFFSET;
                bool safe = pieceSafe(board, row, column);
                int32_t value = w.value[kind];
                if (kind == KING) {
                    if (safe) score -= value;
                } else {
                    // Team 2 pawns advance towards row 0, so the term is zero or negative: with an
                    // advance of 4, row 6 gives -4 and row 1 gives -24.
                    if (kind == PAWN) score += (row - 7) * w.pawnAdvance;
                    score -= value;
                    if (safe) score -= value / w.safetyDivisor;
                }
            }
        }
    }
    return score;
}
