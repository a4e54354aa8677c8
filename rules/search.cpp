#include "rules/search.h"

#include <cstdlib>
#include <vector>

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/movegen.h"

namespace {

SearchResult* leafResult(int team, const MoveSet* moves) {
    int32_t best = team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2;
    for (int i = 0; i < moves->count; ++i) {
        int32_t score = getMove(moves, i)->score;
        if (team == 0 ? score > best : score < best) best = score;
    }
    std::vector<int32_t> nearBest;
    for (int i = 0; i < moves->count; ++i) {
        if (compute_value2(getMove(moves, i)->score - best) <= NEAR_BEST_WINDOW) {
            nearBest.push_back(i);
        }
    }
    int32_t index = nearBest[do_lrand48() % static_cast<long>(nearBest.size())];
    return new SearchResult{index, best};
}

}  // namespace

Move* bestMove(const Board* board, int team, const Move* previousMove, int depth, int level) {
    MoveSet* list = getLegalMoves(board, team, previousMove, level);
    if (list->count == 0) {
        destroyMoveSet(list);
        return nullptr;
    }
    MoveSet* sublist = subMoveSet(list, 0, list->count);
    SearchResult* result = bestMoveHelper(board, team, depth, sublist, previousMove, level);
    int32_t index = result->index;
    bool improved = team == 0 ? result->score > WORST_FOR_TEAM_1 : result->score < WORST_FOR_TEAM_2;
    if (!improved) index = 0;
    Move* chosen = cloneMove(getMove(sublist, index));
    delete result;
    destroyMoveSet(sublist);
    destroyMoveSetShallow(list);
    return chosen;
}

SearchResult* bestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                             const Move* previousMove, int level) {
    if (depth <= 0) return leafResult(team, moves);

    CastlingRights saved = saveCastlingRights();
    Board* scratch = buildNewBoard();
    int opponent = team == 0 ? 20 : 0;
    SearchResult* result = new SearchResult{0, team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2};
    for (int i = 0; i < moves->count; ++i) {
        const Move* move = getMove(moves, i);
        cloneBoard(board, scratch);
        restoreCastlingRights(saved);
        executeMove(scratch, move, previousMove);
        MoveSet* replies = getLegalMoves(scratch, opponent, move, level);
        SearchResult* child;
        if (replies->count > 0) {
            child = bestMoveHelper(scratch, opponent, depth - 1, replies, move, level);
        } else if (team == 0) {
            child = new SearchResult{0, kingInCheck(scratch, 20) ? MATE_SCORE : 0};
        } else {
            child = new SearchResult{0, kingInCheck(scratch, 0) ? -MATE_SCORE : 0};
        }
        if (team == 0 ? child->score > result->score : child->score < result->score) {
            result->index = i;
            result->score = child->score;
        }
        delete child;
        destroyMoveSet(replies);
    }
    destroyBoard(scratch);
    restoreCastlingRights(saved);
    return result;
}

long do_lrand48() { return lrand48(); }

void do_srand48(long seed) { srand48(seed); }

int32_t compute_value2(int32_t x) { return x < 0 ? -x : x; }
