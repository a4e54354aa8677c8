/*
 * Searches the move tree by plain minimax, recursing through referenceSearchMoves on copied
 * positions, and counts the generated moves per thread. The recursion touches only its arguments
 * and that counter. The helper at the end ties it to the process-wide castling flags and random
 * stream.
 */
#include "rules/reference_search.h"

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/movegen.h"

namespace {

thread_local uint64_t nodesSearched = 0;

}  // namespace

SearchResult referenceSearchMoves(const Position& position, int depth, const MoveSet* moves,
                                  int level, Rand48* random) {
    // At depth 1 each move is played and its replies come straight here, so the leaves are picked
    // from a list one ply beyond the depth.
    if (depth <= 0) return nearBestPick(position.team, moves, random);

    int team = position.team;
    SearchResult result{0, team == 0 ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2};
    for (int i = 0; i < moves->count; ++i) {
        Position next = position;
        playMove(&next, *getMove(moves, i));
        MoveSet* replies = legalMoves(next, level);
        nodesSearched += static_cast<uint64_t>(replies->count);
        SearchResult child;
        if (replies->count > 0) {
            child = referenceSearchMoves(next, depth - 1, replies, level, random);
        } else if (team == 0) {
            child = SearchResult{0, kingInCheck(&next.board, 20) ? MATE_SCORE : 0};
        } else {
            child = SearchResult{0, kingInCheck(&next.board, 0) ? -MATE_SCORE : 0};
        }
        // Team 0 takes the highest score and the other team the lowest. The comparison is strict,
        // so the first of several equal moves wins.
        if (team == 0 ? child.score > result.score : child.score < result.score) {
            result.index = i;
            result.score = child.score;
        }
        destroyMoveSet(replies);
    }
    return result;
}

Move* referenceBestMove(const Board* board, int team, const Move* previousMove, int depth,
                        int level) {
    MoveSet* list = getLegalMoves(board, team, previousMove, level);
    nodesSearched += static_cast<uint64_t>(list->count);
    return pickSearchedMove(list, board, team, previousMove, depth, level, referenceBestMoveHelper);
}

SearchResult* referenceBestMoveHelper(const Board* board, int team, int depth, const MoveSet* moves,
                                      const Move* previousMove, int level) {
    if (depth <= 0) return nearBestResult(team, moves);
    Position position{*board, team, saveCastlingRights(), *previousMove};
    // Every leaf draws its pick from the process-wide stream, as it always has.
    Rand48 random = processRand48();
    SearchResult result = referenceSearchMoves(position, depth, moves, level, &random);
    // The stream is advanced in a copy; without writing it back, the next process-wide draw would
    // repeat numbers used here.
    setProcessRand48(random);
    // The result is allocated with new and passes to the caller.
    return new SearchResult(result);
}

uint64_t referenceNodesSearched() { return nodesSearched; }
