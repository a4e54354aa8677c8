#include "rules/perft.h"

#include "rules/execute.h"
#include "rules/movegen.h"

uint64_t perft(const Board* board, int team, const Move* previousMove, int depth) {
    if (depth <= 0) return 1;
    // Moves are scored at level 1; the scores play no part in the count.
    MoveSet* moves = getLegalMoves(board, team, previousMove, 1);
    uint64_t leaves = 0;
    if (depth == 1) {
        leaves = static_cast<uint64_t>(moves->count);
    } else {
        CastlingRights saved = saveCastlingRights();
        int opponent = opponentOf(team);
        Board next;
        for (int i = 0; i < moves->count; ++i) {
            const Move* move = getMove(moves, i);
            cloneBoard(board, &next);
            restoreCastlingRights(saved);
            executeMove(&next, move, previousMove);
            leaves += perft(&next, opponent, move, depth - 1);
        }
        restoreCastlingRights(saved);
    }
    destroyMoveSet(moves);
    return leaves;
}
