/*
 * Plays one whole game of the engine against itself on the console, printing the board before the
 * first move and after each one. A turn tests for the end of the game, then for the ply limit, and
 * only then searches, prints and executes a move. The move just played is carried into the next
 * turn, because move generation and the search both take it.
 */
#include <cstdio>
#include <ctime>

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules/print.h"
#include "rules/search.h"
#include "tools/chess_console/commands.h"

namespace {

bool hasLegalMove(const Board* board, int team, const Move* previousMove) {
    MoveSet* moves = getLegalMoves(board, team, previousMove, 1);
    bool any = moves->count > 0;
    destroyMoveSet(moves);
    return any;
}

const char* teamName(int team) { return team == TEAM_1 ? "Team 1" : "Team 2"; }

}  // namespace

int runSelfplay(const ConsoleOptions& options) {
    do_srand48(options.seedGiven ? options.seed : static_cast<long>(std::time(nullptr)));
    Board* board = buildNewBoard();
    resetCastlingRights();
    Move* previous = newMove();
    int team = TEAM_1;
    printBoard(board);
    for (int ply = 0;; ++ply) {
        // Tested before the ply limit, so with a limit of 40 a mate given by the 40th move is
        // reported as checkmate.
        if (!hasLegalMove(board, team, previous)) {
            if (kingInCheck(board, static_cast<int8_t>(team))) {
                std::printf("Checkmate after %d plies: %s wins.\n", ply,
                            teamName(opponentOf(team)));
            } else {
                std::printf("Stalemate after %d plies.\n", ply);
            }
            break;
        }
        if (ply >= options.maxPlies) {
            std::printf("Ply limit of %d reached.\n", options.maxPlies);
            break;
        }
        int depth = searchDepthUsed(searchDepthOfLevel(options.level), board);
        Move* move = bestMove(board, team, previous, depth, options.level);
        std::printf("\nPly %d, %s, depth %d:\n", ply + 1, teamName(team), depth);
        printMove(move);
        executeMove(board, move, previous);
        printBoard(board);
        // Freed only now because executeMove still reads the old previous move; the last one is
        // freed after the loop.
        destroyMove(previous);
        previous = move;
        team = opponentOf(team);
    }
    std::fflush(stdout);
    destroyMove(previous);
    destroyBoard(board);
    return 0;
}
