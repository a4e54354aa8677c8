/*
 * Tests for attack by looking outward from the square in question instead of generating the other
 * team's moves: two pawn squares, eight rays and eight knight jumps, returning at the first hit.
 * pieceSafe does this work; the king test finds the king's square and asks it, and the
 * empty-square test puts a pawn down for the length of the call and asks it too. No state is kept
 * between calls.
 */
#include "rules/attacks.h"

namespace {

struct Step {
    int row;
    int column;
};

const Step DIAGONAL_RAYS[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const Step STRAIGHT_RAYS[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const Step KNIGHT_STEPS[8] = {{2, -1}, {2, 1},   {-2, -1}, {-2, 1},
                              {1, -2}, {-1, -2}, {1, 2},   {-1, 2}};

int8_t at(const Board* board, int row, int column) { return board->squares[row * 8 + column]; }

// True when a slider of one of the two codes, or the king on the first step, attacks along the ray.
bool rayAttacked(const Board* board, int row, int column, Step step, bool attackerIsTeam2,
                 int8_t slider, int8_t queen, int8_t king) {
    int r = row + step.row;
    int c = column + step.column;
    for (bool firstStep = true; onBoard(r, c); firstStep = false) {
        int8_t code = at(board, r, c);
        if (code != 0) {
            // The first piece met decides the ray: one of the defender's own shields it, and so
            // does an enemy that cannot strike along it. A king counts only on the first step.
            if (isTeam_2(code) != attackerIsTeam2) return false;
            if (code == slider || code == queen) return true;
            return firstStep && code == king;
        }
        r += step.row;
        c += step.column;
    }
    return false;
}

}  // namespace

bool pieceSafe(const Board* board, int row, int column) {
    int8_t defender = at(board, row, column);
    bool attackerIsTeam2;
    int pawnRow;
    if (isTeam_1(defender)) {
        attackerIsTeam2 = true;
        // Team 2's pawns advance towards row 0, so they strike from the row above: a Team 1 piece
        // on (3, 3) is hit from (4, 2) and (4, 4).
        pawnRow = 1;
    } else if (isTeam_2(defender)) {
        attackerIsTeam2 = false;
        pawnRow = -1;
    } else {
        return true;
    }
    int8_t offset = attackerIsTeam2 ? TEAM_2_OFFSET : 0;
    int8_t pawn = PAWN + offset, rook = ROOK + offset, knight = KNIGHT + offset;
    int8_t bishop = BISHOP + offset, queen = QUEEN + offset, king = KING + offset;

    int r = row + pawnRow;
    if (onBoard(r, column - 1) && at(board, r, column - 1) == pawn) return false;
    if (onBoard(r, column + 1) && at(board, r, column + 1) == pawn) return false;

    for (Step step : DIAGONAL_RAYS) {
        if (rayAttacked(board, row, column, step, attackerIsTeam2, bishop, queen, king))
            return false;
    }
    for (Step step : STRAIGHT_RAYS) {
        if (rayAttacked(board, row, column, step, attackerIsTeam2, rook, queen, king)) return false;
    }
    for (Step step : KNIGHT_STEPS) {
        int kr = row + step.row, kc = column + step.column;
        if (onBoard(kr, kc) && at(board, kr, kc) == knight) return false;
    }
    return true;
}

bool kingInCheck(const Board* board, int8_t team) {
    int8_t king = team == 0 ? KING : KING + TEAM_2_OFFSET;
    int kingIndex = -1;
    for (int index = 0; index < 64; ++index) {
        if (board->squares[index] == king) kingIndex = index;
    }
    if (kingIndex < 0) return false;
    return !pieceSafe(board, kingIndex / 8, kingIndex % 8);
}

bool spaceSafe(Board* board, int team, int row, int column) {
    if (!onBoard(row, column)) return false;
    if (at(board, row, column) != 0) return false;
    // pieceSafe reads only the team of the defender, so a pawn can stand for a piece of whatever
    // kind. Writing 0 afterwards restores the square because it was empty before.
    setPieceAt(board, row, column, team == 0 ? PAWN : PAWN + TEAM_2_OFFSET);
    bool safe = pieceSafe(board, row, column);
    setPieceAt(board, row, column, 0);
    return safe;
}

bool inCheck(const Position& position) {
    return kingInCheck(&position.board, static_cast<int8_t>(position.team));
}
