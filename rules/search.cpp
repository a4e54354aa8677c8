/*
 * Turns a list of legal moves into one chosen move. Calls that take a board are first packed with
 * the process-wide castling rights into a Position, then follow the same path as calls that take a
 * Position. On that path searchMoves settles which search runs, and its answer is an index into
 * the list it was given, so the index means something only while that list exists. The two groups
 * differ in their generator: one draws from the caller's, the other from the shared processRandom.
 */
#include "rules/search.h"

#include <vector>

#include "rules/fast/position.h"
#include "rules/fast/search.h"
#include "rules/movegen.h"
#include "rules/reference_search.h"

namespace {

// Unseeded, the state the C library's lrand48 starts from (glibc's and musl's alike).
Rand48 processRandom{0};

// The comparison is strict, so a score still at the starting bound counts as no improvement and
// the callers fall back to index 0.
bool improvesOnWorst(int team, int32_t score) {
    return team == TEAM_1 ? score > WORST_FOR_TEAM_1 : score < WORST_FOR_TEAM_2;
}

Position positionOf(const Board* board, int team, const Move* previousMove) {
    return Position{*board, team, saveCastlingRights(), *previousMove};
}

}  // namespace

// The smaller bound is tested first. An argument of 2 gives 4 with 7 pieces, 3 with 8 and 2 with
// 11.
int searchDepthUsed(int depthArgument, const Board* board) {
    int pieces = totalPieces(board);
    if (pieces <= 7) return depthArgument + 2;
    if (pieces <= 10) return depthArgument + 1;
    return depthArgument;
}

bool searchBestMove(const Position& position, int depth, int level, Rand48* random, Move* chosen) {
    MoveSet* list = legalMoves(position, level);
    bool found = list->count > 0;
    if (found) {
        // The move is copied out before the list is destroyed. With an empty list, chosen stays
        // untouched.
        SearchResult result = searchMoves(position, depth, list, level, random);
        *chosen = *getMove(list, improvesOnWorst(position.team, result.score) ? result.index : 0);
    }
    destroyMoveSet(list);
    return found;
}

SearchResult searchMoves(const Position& position, int depth, const MoveSet* moves, int level,
                         Rand48* random) {
    if (depth <= 0) return nearBestPick(position.team, moves, random);
    // Boards no game reaches (unknown codes, a second king) get the plain minimax.
    if (depth > FAST_SEARCH_MAX_DEPTH || !fastSearchSupports(&position.board)) {
        return referenceSearchMoves(position, depth, moves, level, random);
    }
    // The fast search takes no generator, so on this path random does not advance.
    FastSearchResult fast = fastSearchMoves(position, depth, moves, level);
    return SearchResult{fast.index, fast.score};
}

// Two passes are needed, since the window is measured from the final best score. The returned
// score is that best one, even when the picked move scores a little less.
SearchResult nearBestPick(int team, const MoveSet* moves, Rand48* random) {
    int32_t best = team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2;
    for (int i = 0; i < moves->count; ++i) {
        int32_t score = getMove(moves, i)->score;
        if (team == 0 ? score > best : score < best) best = score;
    }
    std::vector<int32_t> nearBest;
    for (int i = 0; i < moves->count; ++i) {
        // The distance is absolute, so one test serves both teams. With a best of 130, scores of
        // 130 and 112 stay (0 and 18) and 109 drops out (21).
        if (compute_value2(getMove(moves, i)->score - best) <= NEAR_BEST_WINDOW) {
            nearBest.push_back(i);
        }
    }
    // An empty list would make this a remainder by zero, hence the rule that moves is non-empty.
    int32_t index = nearBest[nextRand48(random) % static_cast<long>(nearBest.size())];
    return SearchResult{index, best};
}

Move* bestMove(const Board* board, int team, const Move* previousMove, int depth, int level) {
    Move chosen{};
    if (!searchBestMove(positionOf(board, team, previousMove), depth, level, &processRandom,
                        &chosen)) {
        return nullptr;
    }
    return cloneMove(&chosen);
}

Move* pickSearchedMove(MoveSet* list, const Board* board, int team, const Move* previousMove,
                       int depth, int level, SearchHelper helper) {
    if (list->count == 0) {
        destroyMoveSet(list);
        return nullptr;
    }
    MoveSet* sublist = subMoveSet(list, 0, list->count);
    SearchResult* result = helper(board, team, depth, sublist, previousMove, level);
    int32_t index = improvesOnWorst(team, result->score) ? result->index : 0;
    // Cloned first, because the index refers to sublist, which is destroyed below.
    Move* chosen = cloneMove(getMove(sublist, index));
    delete result;
    destroyMoveSet(sublist);
    destroyMoveSetShallow(list);
    return chosen;
}

SearchResult* bestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                             const Move* previousMove, int level) {
    return new SearchResult(
        searchMoves(positionOf(board, team, previousMove), depth, moves, level, &processRandom));
}

SearchResult* nearBestResult(int team, const MoveSet* moves) {
    return new SearchResult(nearBestPick(team, moves, &processRandom));
}

long do_lrand48() { return nextRand48(&processRandom); }

void do_srand48(long seed) { processRandom = rand48Seeded(seed); }

// Returns a copy: draws from it leave the shared stream where it was until setProcessRand48 puts
// the state back.
Rand48 processRand48() { return processRandom; }

void setProcessRand48(const Rand48& random) { processRandom = random; }

int32_t compute_value2(int32_t x) { return x < 0 ? -x : x; }
