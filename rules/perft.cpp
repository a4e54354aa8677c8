/*
 * Counts move sequences of a given length by walking the tree of legal moves, playing each on a
 * copy of the position. The public functions choose whether a promotion counts once or once per
 * piece kind.
 */
#include "rules/perft.h"

#include "rules/execute.h"
#include "rules/movegen.h"

namespace {

const int8_t kPromotionKinds[] = {QUEEN, ROOK, BISHOP, KNIGHT};

uint64_t countLeaves(const Position& position, int depth, bool allPromotions) {
    if (depth <= 0) return 1;
    // Moves are scored at level 1; the scores play no part in the count.
    MoveSet* moves = legalMoves(position, 1);
    uint64_t leaves = 0;
    for (int i = 0; i < moves->count; ++i) {
        Move move = *getMove(moves, i);
        bool promotes = allPromotions && isPromotionMove(move.piece, move.toRow);
        int kinds = promotes ? 4 : 1;
        // The last level is counted without playing its moves: 20 moves add 20, and a promotion
        // adds 4 when all kinds are counted.
        if (depth == 1) {
            leaves += static_cast<uint64_t>(kinds);
            continue;
        }
        for (int k = 0; k < kinds; ++k) {
            if (promotes) move.promotion = kPromotionKinds[k];
            // A fresh copy for each move and promotion kind, so siblings start from the same
            // position.
            Position next = position;
            playMove(&next, move);
            leaves += countLeaves(next, depth - 1, allPromotions);
        }
    }
    destroyMoveSet(moves);
    return leaves;
}

}  // namespace

uint64_t perft(const Position& position, int depth) { return countLeaves(position, depth, false); }

uint64_t perftAllPromotions(const Position& position, int depth) {
    return countLeaves(position, depth, true);
}

uint64_t perft(const Board* board, int team, const Move* previousMove, int depth) {
    return perft(Position{*board, team, saveCastlingRights(), *previousMove}, depth);
}

uint64_t perftAllPromotions(const Board* board, int team, const Move* previousMove, int depth) {
    return perftAllPromotions(Position{*board, team, saveCastlingRights(), *previousMove}, depth);
}
