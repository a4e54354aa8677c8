/*
 * Chooses a move for a team by listing its legal moves once and passing them to a helper that
 * returns an index into that list. bestMoveHelper sends the work to a near-best random pick at
 * depth 0, to the fast search, or to the plain minimax. pickSearchedMove takes the helper as a
 * parameter, so the reference search shares the same handling of empty lists, fallback and memory.
 */
#include "rules/search.h"

#include <cstdlib>
#include <vector>

#include "rules/fast/position.h"
#include "rules/fast/search.h"
#include "rules/movegen.h"
#include "rules/reference_search.h"

int searchDepthUsed(int depthArgument, const Board* board) {
    int pieces = totalPieces(board);
    if (pieces <= 7) return depthArgument + 2;
    if (pieces <= 10) return depthArgument + 1;
    return depthArgument;
}

Move* bestMove(const Board* board, int team, const Move* previousMove, int depth, int level) {
    return pickSearchedMove(getLegalMoves(board, team, previousMove, level), board, team,
                            previousMove, depth, level, bestMoveHelper);
}

Move* pickSearchedMove(MoveSet* list, const Board* board, int team, const Move* previousMove,
                       int depth, int level, SearchHelper helper) {
    if (list->count == 0) {
        destroyMoveSet(list);
        return nullptr;
    }
    MoveSet* sublist = subMoveSet(list, 0, list->count);
    SearchResult* result = helper(board, team, depth, sublist, previousMove, level);
    int32_t index = result->index;
    bool improved = team == 0 ? result->score > WORST_FOR_TEAM_1 : result->score < WORST_FOR_TEAM_2;
    if (!improved) index = 0;
    // Cloned before the sets are released, so the caller's move outlives them. The moves are
    // released through the sublist, and the list is then freed only shallowly.
    Move* chosen = cloneMove(getMove(sublist, index));
    delete result;
    destroyMoveSet(sublist);
    destroyMoveSetShallow(list);
    return chosen;
}

SearchResult* bestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                             const Move* previousMove, int level) {
    if (depth <= 0) return nearBestResult(team, moves);
    // Boards no game reaches (unknown codes, a second king) get the plain minimax.
    if (depth > FAST_SEARCH_MAX_DEPTH || !fastSearchSupports(board)) {
        return referenceBestMoveHelper(board, team, depth, moves, previousMove, level);
    }
    FastSearchResult fast = fastSearchMoves(board, team, depth, moves, previousMove, level);
    return new SearchResult{fast.index, fast.score};
}

SearchResult* nearBestResult(int team, const MoveSet* moves) {
    int32_t best = team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2;
    for (int i = 0; i < moves->count; ++i) {
        int32_t score = getMove(moves, i)->score;
        if (team == 0 ? score > best : score < best) best = score;
    }
    // A second pass is needed because the window is measured from the final best score. With a
    // best of 130, a move at 110 is a candidate and one at 109 is not.
    std::vector<int32_t> nearBest;
    for (int i = 0; i < moves->count; ++i) {
        if (compute_value2(getMove(moves, i)->score - best) <= NEAR_BEST_WINDOW) {
            nearBest.push_back(i);
        }
    }
    // Needs at least one move, or the modulo divides by zero. The result carries the best score
    // even when the picked move scores a little lower.
    int32_t index = nearBest[do_lrand48() % static_cast<long>(nearBest.size())];
    return new SearchResult{index, best};
}

long do_lrand48() { return lrand48(); }

void do_srand48(long seed) { srand48(seed); }

int32_t compute_value2(int32_t x) { return x < 0 ? -x : x; }
