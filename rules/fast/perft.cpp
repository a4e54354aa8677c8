/*
 * Counts leaves by generating candidates on square sets and dropping those that leave the mover's
 * king attacked. All the public overloads end in countFrom, which hands unsupported boards to the
 * plain counters and otherwise converts the position once for countLeaves to recurse on. The board
 * overloads first copy the process-wide castling flags into a Position, so the count uses them as
 * they stand at the call.
 */
#include "rules/fast/perft.h"

#include "rules/execute.h"
#include "rules/fast/movegen.h"
#include "rules/perft.h"

namespace {

const int kPromotionKinds[] = {QUEEN, ROOK, BISHOP, KNIGHT};

bool promotes(const FastMove& move) { return move.kind == PAWN && (move.to >= 56 || move.to < 8); }

// Needs a depth of at least 1: the recursion ends at depth 1 and has no case for 0, which
// countFrom answers itself.
uint64_t countLeaves(const FastPosition& position, int depth, bool allPromotions) {
    FastMoveList list;
    generateCandidates(position, &list);
    uint64_t leaves = 0;
    for (int i = 0; i < list.count; ++i) {
        const FastMove& m = list.moves[i];
        // What the pawn becomes cannot expose its own king: one legality test serves all four.
        int kinds = allPromotions && promotes(m) ? 4 : 1;
        // The last ply only tests legality and builds no full child position; a legal promotion
        // adds 4 here when all promotions count.
        if (depth == 1) {
            PieceSets after;
            applyForScoring(position, m, &after);
            leaves += isLegalAfter(after, position.side, m) ? static_cast<uint64_t>(kinds) : 0;
            continue;
        }
        for (int k = 0; k < kinds; ++k) {
            FastPosition child;
            applyMove(position, m, &child, kinds == 4 ? kPromotionKinds[k] : QUEEN);
            if (!isLegalAfter(child.sets, position.side, m)) break;
            leaves += countLeaves(child, depth - 1, allPromotions);
        }
    }
    return leaves;
}

uint64_t countFrom(const Position& position, int depth, bool allPromotions) {
    if (depth <= 0) return 1;
    if (!fastSearchSupports(&position.board)) {
        return allPromotions ? perftAllPromotions(position, depth) : perft(position, depth);
    }
    FastPosition root;
    loadFastPosition(&root, &position.board, fastSideOf(position.team),
                     packCastlingRights(position.castling), &position.previousMove);
    return countLeaves(root, depth, allPromotions);
}

// previousMove is dereferenced, so it must point to a move even when none was played.
Position positionOf(const Board* board, int team, const Move* previousMove) {
    return Position{*board, team, saveCastlingRights(), *previousMove};
}

}  // namespace

uint64_t fastPerft(const Position& position, int depth) {
    return countFrom(position, depth, false);
}

uint64_t fastPerftAllPromotions(const Position& position, int depth) {
    return countFrom(position, depth, true);
}

uint64_t fastPerft(const Board* board, int team, const Move* previousMove, int depth) {
    return fastPerft(positionOf(board, team, previousMove), depth);
}

uint64_t fastPerftAllPromotions(const Board* board, int team, const Move* previousMove, int depth) {
    return fastPerftAllPromotions(positionOf(board, team, previousMove), depth);
}
