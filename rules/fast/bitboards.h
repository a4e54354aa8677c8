// 64-bit square sets and the step tables the fast search is built on.
#pragma once

#include <cstdint>

// Bit index = row * 8 + column, the same numbering as Board.
using Bitboard = uint64_t;

// Bits 0, 8, 16 up to 56, one in each row; shifting by a column number gives any other column.
constexpr Bitboard COLUMN_0 = 0x0101010101010101ULL;
constexpr Bitboard COLUMN_7 = COLUMN_0 << 7;
// A shift by one column carries the edge of one row into the next: square 7 shifted left by 1
// becomes 8. Masking the result with the column where such strays land removes them.
constexpr Bitboard NOT_COLUMN_0 = ~COLUMN_0;
constexpr Bitboard NOT_COLUMN_7 = ~COLUMN_7;
// Knight steps of two columns can stray into two edge columns, so both are masked.
constexpr Bitboard NOT_COLUMNS_0_1 = ~(COLUMN_0 | COLUMN_0 << 1);
constexpr Bitboard NOT_COLUMNS_6_7 = ~(COLUMN_7 | COLUMN_7 >> 1);

constexpr Bitboard rowMask(int row) { return 0xFFULL << (8 * row); }
// square must be 0..63, because shifting a 64-bit value by 64 or more is undefined.
constexpr Bitboard squareBit(int square) { return 1ULL << square; }

// The count-zeros builtins are undefined for 0, so the set given here or to highestSquare must not
// be empty.
inline int lowestSquare(Bitboard set) { return __builtin_ctzll(set); }
inline int highestSquare(Bitboard set) { return 63 - __builtin_clzll(set); }
inline int countSquares(Bitboard set) { return __builtin_popcountll(set); }

// Ray directions; the first four run towards higher indexes.
enum RayDirection { UP, RIGHT, UP_LEFT, UP_RIGHT, DOWN, LEFT, DOWN_LEFT, DOWN_RIGHT };

struct StepTables {
    Bitboard knight[64];
    Bitboard king[64];
    Bitboard pawnCaptures[2][64];  // by team index: 0 moves up the rows, 1 down
    Bitboard ray[8][64];           // squares from (not including) the origin to the edge
};

constexpr StepTables buildStepTables() {
    StepTables t{};
    const int knightSteps[8][2] = {{2, 1},  {2, -1},  {1, 2},  {1, -2},
                                   {-2, 1}, {-2, -1}, {-1, 2}, {-1, -2}};
    const int kingSteps[8][2] = {{1, 0},  {-1, 0}, {0, -1},  {0, 1},
                                 {1, -1}, {1, 1},  {-1, -1}, {-1, 1}};
    // The rows follow the order of RayDirection, which indexes StepTables::ray; changing one
    // without the other would give rays in the wrong direction.
    const int raySteps[8][2] = {{1, 0},  {0, 1},  {1, -1},  {1, 1},
                                {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}};
    for (int square = 0; square < 64; ++square) {
        int row = square / 8, column = square % 8;
        for (int i = 0; i < 8; ++i) {
            int r = row + knightSteps[i][0], c = column + knightSteps[i][1];
            if (r >= 0 && r < 8 && c >= 0 && c < 8) t.knight[square] |= squareBit(r * 8 + c);
            r = row + kingSteps[i][0];
            c = column + kingSteps[i][1];
            if (r >= 0 && r < 8 && c >= 0 && c < 8) t.king[square] |= squareBit(r * 8 + c);
            // The walk starts one step away, which keeps the origin out of its own ray, and ends
            // at the edge.
            for (r = row + raySteps[i][0], c = column + raySteps[i][1];
                 r >= 0 && r < 8 && c >= 0 && c < 8; r += raySteps[i][0], c += raySteps[i][1]) {
                t.ray[i][square] |= squareBit(r * 8 + c);
            }
        }
        for (int team = 0; team < 2; ++team) {
            int r = row + (team == 0 ? 1 : -1);
            // A pawn on the last row in its direction has no captures, so its set stays empty.
            if (r < 0 || r > 7) continue;
            if (column > 0) t.pawnCaptures[team][square] |= squareBit(r * 8 + column - 1);
            if (column < 7) t.pawnCaptures[team][square] |= squareBit(r * 8 + column + 1);
        }
    }
    return t;
}

inline constexpr StepTables STEPS = buildStepTables();

// Cuts the ray behind the nearest blocker by removing the blocker's own ray. The blocker's square
// stays in the result, whichever team it belongs to, so callers drop their own pieces themselves.
// Going UP from 0 with blockers on 16 and 40, the ray of 16 takes away 24 to 56 and leaves 8 and
// 16.
inline Bitboard rayAttacks(int direction, int square, Bitboard occupied) {
    Bitboard ray = STEPS.ray[direction][square];
    Bitboard blockers = ray & occupied;
    if (blockers == 0) return ray;
    // The nearest blocker has the lowest index on a rising ray and the highest on a falling one;
    // the comparison relies on the first four directions being the rising ones.
    int first = direction < DOWN ? lowestSquare(blockers) : highestSquare(blockers);
    return ray ^ STEPS.ray[direction][first];
}

inline Bitboard straightAttacks(int square, Bitboard occupied) {
    return rayAttacks(UP, square, occupied) | rayAttacks(DOWN, square, occupied) |
           rayAttacks(LEFT, square, occupied) | rayAttacks(RIGHT, square, occupied);
}

inline Bitboard diagonalAttacks(int square, Bitboard occupied) {
    return rayAttacks(UP_LEFT, square, occupied) | rayAttacks(UP_RIGHT, square, occupied) |
           rayAttacks(DOWN_LEFT, square, occupied) | rayAttacks(DOWN_RIGHT, square, occupied);
}

// Set-wise slider attacks (occluded fills): every square reached from any square of `sliders`.
inline Bitboard fillUp(Bitboard gen, Bitboard empty) {
    gen |= empty & (gen << 8);
    empty &= empty << 8;
    gen |= empty & (gen << 16);
    empty &= empty << 16;
    gen |= empty & (gen << 32);
    return gen << 8;
}

inline Bitboard fillDown(Bitboard gen, Bitboard empty) {
    gen |= empty & (gen >> 8);
    empty &= empty >> 8;
    gen |= empty & (gen >> 16);
    empty &= empty >> 16;
    gen |= empty & (gen >> 32);
    return gen >> 8;
}

inline Bitboard fillRight(Bitboard gen, Bitboard empty) {
    // Taking column 0 out of empty stops the fill from running on into the next row. The final
    // shift is not filtered by empty, so it needs its own mask.
    empty &= NOT_COLUMN_0;
    gen |= empty & (gen << 1);
    empty &= empty << 1;
    gen |= empty & (gen << 2);
    empty &= empty << 2;
    gen |= empty & (gen << 4);
    return (gen << 1) & NOT_COLUMN_0;
}

inline Bitboard fillLeft(Bitboard gen, Bitboard empty) {
    empty &= NOT_COLUMN_7;
    gen |= empty & (gen >> 1);
    empty &= empty >> 1;
    gen |= empty & (gen >> 2);
    empty &= empty >> 2;
    gen |= empty & (gen >> 4);
    return (gen >> 1) & NOT_COLUMN_7;
}

inline Bitboard fillUpRight(Bitboard gen, Bitboard empty) {
    // A shift by 9 is one row up and one column right, so strays land in column 0 as they do for
    // fillRight.
    empty &= NOT_COLUMN_0;
    gen |= empty & (gen << 9);
    empty &= empty << 9;
    gen |= empty & (gen << 18);
    empty &= empty << 18;
    gen |= empty & (gen << 36);
    return (gen << 9) & NOT_COLUMN_0;
}

inline Bitboard fillUpLeft(Bitboard gen, Bitboard empty) {
    empty &= NOT_COLUMN_7;
    gen |= empty & (gen << 7);
    empty &= empty << 7;
    gen |= empty & (gen << 14);
    empty &= empty << 14;
    gen |= empty & (gen << 28);
    return (gen << 7) & NOT_COLUMN_7;
}

inline Bitboard fillDownRight(Bitboard gen, Bitboard empty) {
    // A right shift by 7 is one row down but one column right (10 becomes 3), so the guard is
    // column 0 although the index falls.
    empty &= NOT_COLUMN_0;
    gen |= empty & (gen >> 7);
    empty &= empty >> 7;
    gen |= empty & (gen >> 14);
    empty &= empty >> 14;
    gen |= empty & (gen >> 28);
    return (gen >> 7) & NOT_COLUMN_0;
}

inline Bitboard fillDownLeft(Bitboard gen, Bitboard empty) {
    empty &= NOT_COLUMN_7;
    gen |= empty & (gen >> 9);
    empty &= empty >> 9;
    gen |= empty & (gen >> 18);
    empty &= empty >> 18;
    gen |= empty & (gen >> 36);
    return (gen >> 9) & NOT_COLUMN_7;
}

inline Bitboard straightFill(Bitboard sliders, Bitboard empty) {
    if (sliders == 0) return 0;
    return fillUp(sliders, empty) | fillDown(sliders, empty) | fillLeft(sliders, empty) |
           fillRight(sliders, empty);
}

inline Bitboard diagonalFill(Bitboard sliders, Bitboard empty) {
    if (sliders == 0) return 0;
    return fillUpLeft(sliders, empty) | fillUpRight(sliders, empty) | fillDownLeft(sliders, empty) |
           fillDownRight(sliders, empty);
}

// Moves all knights at once: h1 holds squares one column aside, which then go two rows, and h2
// those two columns aside, which go one row. A knight on 0 gives 17 and 10; bits shifted past
// either end of the board vanish.
inline Bitboard knightFill(Bitboard knights) {
    Bitboard l1 = (knights >> 1) & NOT_COLUMN_7;
    Bitboard l2 = (knights >> 2) & NOT_COLUMNS_6_7;
    Bitboard r1 = (knights << 1) & NOT_COLUMN_0;
    Bitboard r2 = (knights << 2) & NOT_COLUMNS_0_1;
    Bitboard h1 = l1 | r1;
    Bitboard h2 = l2 | r2;
    return (h1 << 16) | (h1 >> 16) | (h2 << 8) | (h2 >> 8);
}

inline Bitboard kingFill(Bitboard kings) {
    Bitboard sides = ((kings << 1) & NOT_COLUMN_0) | ((kings >> 1) & NOT_COLUMN_7);
    // Including the kings in the row makes its shifts cover the straight vertical steps too; the
    // return value uses sides, so a lone king's own square is left out.
    Bitboard row = sides | kings;
    return sides | (row << 8) | (row >> 8);
}
