/*
 * Scores a position by adding up middlegame and endgame points for each team and blending the two
 * by the material left. deepEvaluate reads piece values and square tables built at compile time,
 * with Team 2's squares mirrored so that one table serves both teams. pawnStructure, pieceActivity
 * and kingShelter add to the same Score of their team. mopUp joins after the blend and is
 * therefore not tapered. Sums stay in Team 1's view until the end, where the sign is turned for
 * the side to move.
 */
#include "rules/deep/evaluation.h"

#include <cstdlib>

namespace {

// Middlegame and endgame values, by kind (pawn, rook, knight, bishop, queen, king).
constexpr int MG_VALUE[7] = {0, 82, 477, 337, 365, 1025, 0};
constexpr int EG_VALUE[7] = {0, 94, 512, 281, 297, 936, 0};
// Phase weight by kind; 24 for the full set of pieces.
constexpr int PHASE_WEIGHT[7] = {0, 0, 2, 1, 1, 4, 0};
// Each team starts with two rooks at 2, four minor pieces at 1 and a queen at 4: 12, and 24 for
// both.
constexpr int FULL_PHASE = 24;

struct Tables {
    int mg[7][64];  // from Team 1's side: row 0 is its back rank
    int eg[7][64];
};

constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;

constexpr int absolute(int x) { return x < 0 ? -x : x; }

// Distance from the centre in half steps summed over both axes: 2 on the four centre squares,
// 14 in a corner.
constexpr int centreDistance(int square) {
    return absolute(2 * (square % 8) - 7) + absolute(2 * (square / 8) - 7);
}

constexpr Tables buildTables() {
    Tables t{};
    for (int s = 0; s < 64; ++s) {
        int row = s / 8, column = s % 8;
        int cd = centreDistance(s);  // 2..14
        bool centreFile = column == 3 || column == 4;
        bool nearCentreFile = column >= 2 && column <= 5;

        // Pawns: forward and to the centre in the middlegame, forward in the endgame.
        if (row >= 1 && row <= 6) {
            // A centre pawn on row 3 gets 2 * 4 + 18 = 26. Rows 0 and 7 stay at 0, since pawns do
            // not stand there.
            int mg = (row - 1) * 4;
            if (centreFile && (row == 3 || row == 4)) mg += 18;
            if (centreFile && row == 1) mg -= 10;  // an unmoved centre pawn blocks the pieces
            if (nearCentreFile && row == 2) mg += 4;
            t.mg[PAWN][s] = mg;
            t.eg[PAWN][s] = (row - 1) * 9;
        }
        t.mg[KNIGHT][s] = 28 - cd * 5 + (row == 0 ? -8 : 0);
        t.eg[KNIGHT][s] = 20 - cd * 4;
        // The last term rewards both long diagonals: square 9 has distance 10 and gets 12 - 20 + 6
        // = -2.
        t.mg[BISHOP][s] =
            12 - cd * 2 + (row == 0 ? -8 : 0) + (row == column || row == 7 - column ? 6 : 0);
        t.eg[BISHOP][s] = 10 - cd * 2;
        t.mg[ROOK][s] =
            (row == 6 ? 18 : 0) + (centreFile ? 6 : 0) - (column == 0 || column == 7 ? 3 : 0);
        t.eg[ROOK][s] = row == 6 ? 8 : 0;
        t.mg[QUEEN][s] = 6 - cd + (row == 0 ? -4 : 0);
        t.eg[QUEEN][s] = 14 - cd * 2;
        // King: tucked away in the middlegame, in the centre in the endgame.
        int kmg = -row * 18;
        // On the back rank these values replace the 18 points lost per row. Castling from column 4
        // raises the king from 0 to 24 on the king side or 14 on the queen side.
        if (row == 0)
            kmg = (column == 1 || column == 6) ? 24
                                               : (column == 2                    ? 14
                                                  : (column == 0 || column == 7) ? 16
                                                  : column == 4                  ? 0
                                                                                 : -6);
        t.mg[KING][s] = kmg;
        t.eg[KING][s] = 32 - cd * 5;
    }
    return t;
}

constexpr Tables TABLES = buildTables();

constexpr int PASSED_MG[8] = {0, 4, 8, 14, 26, 46, 76, 0};
constexpr int PASSED_EG[8] = {0, 10, 16, 28, 48, 80, 130, 0};

// Mobility: bonus per reachable square beyond a typical count, by kind.
constexpr int MOBILITY_MG[7] = {0, 0, 3, 4, 4, 1, 0};
constexpr int MOBILITY_EG[7] = {0, 0, 5, 4, 4, 2, 0};
constexpr int MOBILITY_BASE[7] = {0, 0, 6, 4, 6, 12, 0};
// Weight of one attacked square next to the enemy king, by attacker kind.
constexpr int KING_ATTACK_WEIGHT[7] = {0, 0, 3, 2, 2, 5, 0};

// XOR with 56 flips the row and keeps the column, so 60 becomes 4. It undoes itself, which lets
// kingShelter use it to get from relative squares back to board squares.
inline int relative(int square, int team) { return team == FAST_TEAM_1 ? square : square ^ 56; }

inline int rowOf(int square) { return square >> 3; }
inline int columnOf(int square) { return square & 7; }

constexpr Bitboard columnMask(int column) { return COLUMN_0 << column; }

Bitboard adjacentColumns(int column) {
    Bitboard set = 0;
    if (column > 0) set |= columnMask(column - 1);
    if (column < 7) set |= columnMask(column + 1);
    return set;
}

// Squares in front of a pawn of `team` on `square`, on its own and the neighbouring columns.
Bitboard frontSpan(int square, int team) {
    // The row tests below avoid a shift by 64, which is undefined for a 64-bit value. For Team 1
    // on row 3 the shift by 32 leaves rows 4 to 7.
    int row = rowOf(square);
    Bitboard ahead = team == FAST_TEAM_1 ? (row < 7 ? ~0ULL << (8 * (row + 1)) : 0)
                                         : (row > 0 ? ~0ULL >> (8 * (8 - row)) : 0);
    int column = columnOf(square);
    return ahead & (columnMask(column) | adjacentColumns(column));
}

Bitboard pawnAttacks(Bitboard pawns, int team) {
    // A shift by 9 or 7 carries an edge pawn around to the opposite edge of another row; the
    // column masks drop those false captures.
    if (team == FAST_TEAM_1) return ((pawns << 9) & NOT_COLUMN_0) | ((pawns << 7) & NOT_COLUMN_7);
    return ((pawns >> 7) & NOT_COLUMN_0) | ((pawns >> 9) & NOT_COLUMN_7);
}

struct Score {
    int mg = 0;
    int eg = 0;
    void add(int m, int e) {
        mg += m;
        eg += e;
    }
};

void pawnStructure(const PieceSets& s, int team, Score* score) {
    Bitboard own = s.byKind[team][PAWN];
    Bitboard enemy = s.byKind[1 - team][PAWN];
    for (Bitboard set = own; set; set &= set - 1) {
        int square = lowestSquare(set);
        int column = columnOf(square);
        int rank = rowOf(relative(square, team));
        if ((own & adjacentColumns(column)) == 0) score->add(-10, -14);
        // This is charged for each pawn on the column, so a doubled pair loses 12 and 24 points in
        // total.
        if (countSquares(own & columnMask(column)) > 1) score->add(-6, -12);
        Bitboard span = frontSpan(square, team);
        // The enemy test covers three columns, the own-pawn test just one, so of two doubled pawns
        // only the front one can count as passed.
        if ((span & enemy) == 0 && (span & columnMask(column) & own) == 0) {
            score->add(PASSED_MG[rank], PASSED_EG[rank]);
            // A passed pawn whose path is blocked is worth less.
            int stop = team == FAST_TEAM_1 ? square + 8 : square - 8;
            if (stop >= 0 && stop < 64 && (s.occupied & squareBit(stop))) {
                // On relative row 4 this takes back 26 / 3 = 8 and leaves 18 middlegame points.
                score->add(-PASSED_MG[rank] / 3, -PASSED_EG[rank] / 3);
            }
        }
    }
}

int kingShelter(const PieceSets& s, int team) {
    Bitboard king = s.byKind[team][KING];
    if (!king) return 0;
    int square = lowestSquare(king);
    int rank = rowOf(relative(square, team));
    // Past its second row the king gets a flat penalty. This also keeps rank + 2 at 3 or less for
    // the lookups below.
    if (rank > 1) return -20;
    int column = columnOf(square);
    Bitboard pawns = s.byKind[team][PAWN];
    int shelter = 0;
    for (int c = column - 1; c <= column + 1; ++c) {
        if (c < 0 || c > 7) continue;
        int near = relative((rank + 1) * 8 + c, team);
        int far = relative((rank + 2) * 8 + c, team);
        if (pawns & squareBit(near)) {
            shelter += 12;
        } else if (pawns & squareBit(far)) {
            shelter += 6;
        } else {
            shelter -= 14;
            // A column without own pawns costs 22 in all. Three near pawns give 36, while a king
            // on an edge column has only two columns to count.
            if ((pawns & columnMask(c)) == 0) shelter -= 8;  // an open file before the king
        }
    }
    return shelter;
}

// Mobility, king attack and rook files of one team's pieces.
void pieceActivity(const PieceSets& s, int team, Score* score) {
    int enemy = 1 - team;
    Bitboard own = s.byKind[team][0];
    Bitboard enemyPawnAttacks = pawnAttacks(s.byKind[enemy][PAWN], enemy);
    // Squares held by own pieces or attacked by enemy pawns do not count as mobility.
    Bitboard usable = ~own & ~enemyPawnAttacks;
    Bitboard enemyKing = s.byKind[enemy][KING];
    Bitboard kingZone = enemyKing ? STEPS.king[lowestSquare(enemyKing)] | enemyKing : 0;
    int attackUnits = 0, attackers = 0;
    for (int kind = ROOK; kind <= QUEEN; ++kind) {
        for (Bitboard set = s.byKind[team][kind]; set; set &= set - 1) {
            int square = lowestSquare(set);
            Bitboard attacks;
            switch (kind) {
                case KNIGHT:
                    attacks = STEPS.knight[square];
                    break;
                case BISHOP:
                    attacks = diagonalAttacks(square, s.occupied);
                    break;
                case ROOK:
                    attacks = straightAttacks(square, s.occupied);
                    break;
                default:
                    attacks =
                        straightAttacks(square, s.occupied) | diagonalAttacks(square, s.occupied);
                    break;
            }
            // The result can be negative: a knight with 6 usable squares gets 2 * 4 = 8, one with
            // a single square -12.
            int reach = countSquares(attacks & usable) - MOBILITY_BASE[kind];
            score->add(reach * MOBILITY_MG[kind], reach * MOBILITY_EG[kind]);
            // Uses the full attack set, so squares guarded by enemy pawns still count as pressure
            // on the king.
            Bitboard onKing = attacks & kingZone;
            if (onKing) {
                ++attackers;
                attackUnits += KING_ATTACK_WEIGHT[kind] * countSquares(onKing);
            }
            if (kind == ROOK) {
                Bitboard file = columnMask(columnOf(square));
                if ((file & s.byKind[team][PAWN]) == 0) {
                    if ((file & s.byKind[enemy][PAWN]) == 0) {
                        score->add(22, 8);
                    } else {
                        score->add(10, 4);
                    }
                }
            }
        }
    }
    // A lone attacker or an attack without a queen scores nothing. A queen on two zone squares and
    // a knight on one make 12 units, or 144 / 2 = 72 points; the cap is reached at 30 units.
    if (attackers >= 2 && s.byKind[team][QUEEN]) {
        int danger = attackUnits * attackUnits / 2;
        score->add(danger > 450 ? 450 : danger, 0);
    }
}

int kingDistance(int a, int b) {
    int dr = absolute(rowOf(a) - rowOf(b)), dc = absolute(columnOf(a) - columnOf(b));
    return dr > dc ? dr : dc;
}

// A side with mating material against a bare king: the lone king to the edge and a corner, the
// winning king close to it.
int mopUp(const PieceSets& s, int strong) {
    int weak = 1 - strong;
    if (s.byKind[weak][0] != s.byKind[weak][KING] || !s.byKind[weak][KING]) return 0;
    const Bitboard* p = s.byKind[strong];
    bool mating = p[QUEEN] || p[ROOK] || p[PAWN] || countSquares(p[BISHOP]) >= 2 ||
                  (p[BISHOP] && p[KNIGHT]) || countSquares(p[KNIGHT]) >= 3;
    if (!mating || !p[KING]) return 0;
    int weakKing = lowestSquare(s.byKind[weak][KING]);
    int strongKing = lowestSquare(p[KING]);
    // With the lone king in a corner and the other king two squares away this gives 400 + 168 + 70
    // = 638.
    int bonus = 400 + centreDistance(weakKing) * 12 + (7 - kingDistance(weakKing, strongKing)) * 14;
    if (p[BISHOP] && p[KNIGHT] && !p[QUEEN] && !p[ROOK]) {
        // Bishop and knight mate only in a corner of the bishop's colour.
        bool light = (p[BISHOP] & LIGHT_SQUARES) != 0;
        // Corners 7 and 56 belong to LIGHT_SQUARES, 0 and 63 do not. The nearer of the two sets
        // the bonus.
        int a = light ? 7 : 0, b = light ? 56 : 63;
        int da = kingDistance(weakKing, a), db = kingDistance(weakKing, b);
        bonus += (7 - (da < db ? da : db)) * 24;
    }
    return bonus;
}

}  // namespace

int deepPieceValue(int kind) { return kind >= PAWN && kind < KING ? MG_VALUE[kind] : 0; }

bool deepInsufficientMaterial(const PieceSets& s) {
    for (int team = 0; team < 2; ++team) {
        const Bitboard* p = s.byKind[team];
        if (p[PAWN] || p[ROOK] || p[QUEEN]) return false;
    }
    Bitboard knights = s.byKind[0][KNIGHT] | s.byKind[1][KNIGHT];
    Bitboard bishops = s.byKind[0][BISHOP] | s.byKind[1][BISHOP];
    int minors = countSquares(knights | bishops);
    if (minors <= 1) return true;
    // With two or more minor pieces, a single knight among them makes the material count as
    // sufficient; bishops alone are insufficient only when all stand on one colour.
    if (knights) return false;
    return (bishops & LIGHT_SQUARES) == 0 || (bishops & ~LIGHT_SQUARES) == 0;
}

int deepEvaluate(const FastPosition& position) {
    const PieceSets& s = position.sets;
    Score score[2];
    int phase = 0;
    for (int team = 0; team < 2; ++team) {
        for (int kind = PAWN; kind <= KING; ++kind) {
            for (Bitboard set = s.byKind[team][kind]; set; set &= set - 1) {
                int square = relative(lowestSquare(set), team);
                score[team].add(MG_VALUE[kind] + TABLES.mg[kind][square],
                                EG_VALUE[kind] + TABLES.eg[kind][square]);
                phase += PHASE_WEIGHT[kind];
            }
        }
        if (countSquares(s.byKind[team][BISHOP]) >= 2) score[team].add(28, 48);
        pawnStructure(s, team, &score[team]);
        pieceActivity(s, team, &score[team]);
        score[team].add(kingShelter(s, team), 0);
    }
    // Promotions can lift the sum past 24, and an extra queen makes 28. Without the limit the
    // endgame weight would turn negative.
    if (phase > FULL_PHASE) phase = FULL_PHASE;
    int mg = score[0].mg - score[1].mg;
    int eg = score[0].eg - score[1].eg;
    // At phase 12, scores of 40 and 80 blend to (480 + 960) / 24 = 60.
    int total = (mg * phase + eg * (FULL_PHASE - phase)) / FULL_PHASE;
    total += mopUp(s, FAST_TEAM_1) - mopUp(s, FAST_TEAM_2);
    int forSide = position.side == FAST_TEAM_1 ? total : -total;
    // Added after the sign change, so the bonus goes to whichever side is to move.
    return forSide + 10;  // the move in hand
}
