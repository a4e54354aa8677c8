/*
 * Plays each move on a scratch board, lists the other team's replies and recurses on them until
 * the depth is spent, when the stored move scores decide. Team 1 keeps the highest child score and
 * Team 2 the lowest. The castling flags lie outside the board, so they are saved once per call,
 * put back before each move is tried and again at the end.
 */
#include "rules/reference_search.h"

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/movegen.h"

namespace {

thread_local uint64_t nodesSearched = 0;

}  // namespace

Move* referenceBestMove(const Board* board, int team, const Move* previousMove, int depth,
                        int level) {
    MoveSet* list = getLegalMoves(board, team, previousMove, level);
    nodesSearched += static_cast<uint64_t>(list->count);
    return pickSearchedMove(list, board, team, previousMove, depth, level, referenceBestMoveHelper);
}

SearchResult* referenceBestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                                      const Move* previousMove, int level) {
    // Callers above read only the child's score, so the random index picked here matters only when
    // the search itself starts at depth 0.
    if (depth <= 0) return nearBestResult(team, moves);

    CastlingRights saved = saveCastlingRights();
    Board* scratch = buildNewBoard();
    int opponent = opponentOf(team);
    SearchResult* result = new SearchResult{0, team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2};
    for (int i = 0; i < moves->count; ++i) {
        const Move* move = getMove(moves, i);
        cloneBoard(board, scratch);
        restoreCastlingRights(saved);
        executeMove(scratch, move, previousMove);
        MoveSet* replies = getLegalMoves(scratch, opponent, move, level);
        nodesSearched += static_cast<uint64_t>(replies->count);
        SearchResult* child;
        if (replies->count > 0) {
            child = referenceBestMoveHelper(scratch, opponent, depth - 1, replies, move, level);
        } else if (team == 0) {
            child = new SearchResult{0, kingInCheck(scratch, 20) ? MATE_SCORE : 0};
        } else {
            child = new SearchResult{0, kingInCheck(scratch, 0) ? -MATE_SCORE : 0};
        }
        // The strict comparison keeps the earliest of equal moves. MATE_SCORE does not vary with
        // depth, so a quick mate does not displace a slower one listed before it.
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

uint64_t referenceNodesSearched() { return nodesSearched; }
