/*
 * Computes the score from square sets by counting bits instead of visiting pieces. attackMap finds
 * what each team attacks, scoreWithAttacks sets each team's pieces against the other team's map
 * and subtracts, and the pawn rows are added last. fastEvaluate builds both maps itself; a caller
 * that already has them can go straight to scoreWithAttacks, provided they belong to the same
 * position.
 */
#include "rules/fast/evaluate.h"

namespace {

// Rows whose index has bit 0, 1 or 2 set: the sum of pawn rows from three counts.
constexpr Bitboard ROWS_BIT_0 = rowMask(1) | rowMask(3) | rowMask(5) | rowMask(7);
constexpr Bitboard ROWS_BIT_1 = rowMask(2) | rowMask(3) | rowMask(6) | rowMask(7);
constexpr Bitboard ROWS_BIT_2 = rowMask(4) | rowMask(5) | rowMask(6) | rowMask(7);

constexpr FastWeights makeWeights(int32_t pawn, int32_t rook, int32_t knight, int32_t bishop,
                                  int32_t queen, int32_t king, int32_t advance, int32_t divisor) {
    // The bonus is divided per piece before it is multiplied by a count, which keeps the rounding
    // of evaluateBoard: eight safe pawns at divisor 30 earn 8 * 3 = 24, not 800 / 30 = 26.
    return FastWeights{{0, pawn, rook, knight, bishop, queen, king},
                       {0, pawn / divisor, rook / divisor, knight / divisor, bishop / divisor,
                        queen / divisor, king},
                       advance};
}

// These numbers repeat LEVEL_WEIGHTS in rules/evaluate.cpp; both tables must change together or
// the two scores drift apart.
const FastWeights LEVELS[3] = {
    makeWeights(100, 500, 300, 350, 500, 1000, 4, 30),
    makeWeights(100, 500, 300, 350, 1000, 5000, 0, 1),
    makeWeights(100, 510, 320, 333, 880, 880, 6, 1),
};

// Adds the binary digits of the row numbers: a pawn on row 5 is counted in the masks for 1 and 4,
// giving 5.
int32_t rowSum(Bitboard pawns) {
    return countSquares(pawns & ROWS_BIT_0) + 2 * countSquares(pawns & ROWS_BIT_1) +
           4 * countSquares(pawns & ROWS_BIT_2);
}

// Material and safety of one team, always positive.
int32_t teamScore(const Bitboard* pieces, const FastWeights& w, Bitboard attackedByEnemy) {
    Bitboard safe = ~attackedByEnemy;
    int32_t score = 0;
    for (int kind = PAWN; kind < KING; ++kind) {
        Bitboard set = pieces[kind];
        if (set == 0) continue;
        score += w.value[kind] * countSquares(set) + w.bonus[kind] * countSquares(set & safe);
    }
    // The king adds its weight only while unattacked, so value[KING] is not used here.
    score += w.bonus[KING] * countSquares(pieces[KING] & safe);
    return score;
}

}  // namespace

const FastWeights& fastWeightsFor(int level) {
    if (level <= 1) return LEVELS[0];
    if (level >= 3) return LEVELS[2];
    return LEVELS[1];
}

// The map includes squares held by the team's own pieces, which does no harm to the score because
// it is compared with enemy pieces only.
Bitboard attackMap(const PieceSets& s, int team) {
    const Bitboard* p = s.byKind[team];
    Bitboard empty = ~s.occupied;
    Bitboard pawns = p[PAWN];
    Bitboard attacks = team == FAST_TEAM_1
                           ? ((pawns << 9) & NOT_COLUMN_0) | ((pawns << 7) & NOT_COLUMN_7)
                           : ((pawns >> 7) & NOT_COLUMN_0) | ((pawns >> 9) & NOT_COLUMN_7);
    attacks |= knightFill(p[KNIGHT]) | kingFill(p[KING]);
    attacks |= straightFill(p[ROOK] | p[QUEEN], empty);
    attacks |= diagonalFill(p[BISHOP] | p[QUEEN], empty);
    return attacks;
}

int32_t scoreWithAttacks(const PieceSets& s, const FastWeights& w, Bitboard team1Attacks,
                         Bitboard team2Attacks) {
    int32_t score = teamScore(s.byKind[FAST_TEAM_1], w, team2Attacks) -
                    teamScore(s.byKind[FAST_TEAM_2], w, team1Attacks);
    // A Team 2 pawn on row 6 contributes 6 - 7 = -1 times the advance weight, as in evaluateBoard.
    Bitboard pawns1 = s.byKind[FAST_TEAM_1][PAWN];
    Bitboard pawns2 = s.byKind[FAST_TEAM_2][PAWN];
    // Team 1 pawns earn their row, Team 2 pawns cost (7 - row).
    score += w.pawnAdvance * (rowSum(pawns1) + rowSum(pawns2) - 7 * countSquares(pawns2));
    return score;
}

int32_t fastEvaluate(const PieceSets& s, const FastWeights& w) {
    return scoreWithAttacks(s, w, attackMap(s, FAST_TEAM_1), attackMap(s, FAST_TEAM_2));
}
