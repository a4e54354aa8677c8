/*
 * Counts the leaves of the move tree on the fast position type, handing boards that
 * fastSearchSupports rejects to perft. Candidates may be illegal, so each is applied first and
 * then tested with isLegalAfter.
 */
#include "rules/fast_perft.h"

#include "rules/execute.h"
#include "rules/fast_movegen.h"
#include "rules/perft.h"

namespace {

uint64_t countLeaves(const FastPosition& position, int depth) {
    FastMoveList list;
    generateCandidates(position, &list);
    uint64_t leaves = 0;
    for (int i = 0; i < list.count; ++i) {
        const FastMove& m = list.moves[i];
        // At the last ply a legal candidate is itself one leaf, so only the piece sets are updated
        // and no child position is built.
        if (depth == 1) {
            PieceSets after;
            applyForScoring(position, m, &after);
            leaves += isLegalAfter(after, position.side, m) ? 1 : 0;
            continue;
        }
        FastPosition child;
        applyMove(position, m, &child);
        if (isLegalAfter(child.sets, position.side, m)) leaves += countLeaves(child, depth - 1);
    }
    return leaves;
}

}  // namespace

uint64_t fastPerft(const Board* board, int team, const Move* previousMove, int depth) {
    if (depth <= 0) return 1;
    if (!fastSearchSupports(board)) return perft(board, team, previousMove, depth);
    FastPosition root;
    loadFastPosition(&root, board, team == 0 ? FAST_TEAM_1 : FAST_TEAM_2,
                     packCastlingRights(saveCastlingRights()), previousMove);
    return countLeaves(root, depth);
}
