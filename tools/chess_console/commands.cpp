/*
 * Carries out the console commands that print a board, list moves, evaluate, search, count perft
 * leaves and report game status. Each takes its position and settings from the parsed options,
 * calls the rules code and writes plain lines to standard output. Move lists and single moves
 * share one line format. Status is the command with failure paths here: it explains them on
 * standard error and returns 2.
 */
#include "tools/chess_console/commands.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/draws.h"
#include "rules/evaluate.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/print.h"
#include "rules/san.h"
#include "rules/search.h"
#include "tools/chess_console/status_lines.h"

namespace {

// Takes ownership of the set and destroys it after printing, so callers can pass a fresh list
// straight in and must not use it afterwards.
void printMoveLines(MoveSet* moves) {
    for (int i = 0; i < moves->count; ++i) printMoveLine(getMove(moves, i));
    destroyMoveSet(moves);
}

}  // namespace

// Only reads the move; freeing it stays with the caller.
void printMoveLine(const Move* move) {
    std::printf("%d %d %d %d %d %d\n", move->piece, move->fromRow, move->fromCol, move->toRow,
                move->toCol, move->score);
}

int runPrint(const ConsoleOptions& options) {
    printBoard(&options.position.board);
    return 0;
}

int runMoves(const ConsoleOptions& options) {
    const FenPosition& p = options.position;
    printMoveLines(getLegalMoves(&p.board, p.team, &p.previousMove, options.level));
    return 0;
}

// Lists the moves for one square index. Unlike runMoves, it takes no account of the level.
int runSquareMoves(const ConsoleOptions& options) {
    const FenPosition& p = options.position;
    printMoveLines(getSimpleLegaMoves(&p.board, p.team, &p.previousMove, options.squareIndex));
    return 0;
}

int runEval(const ConsoleOptions& options) {
    std::printf("%d\n", evaluateBoard(&options.position.board, options.level));
    return 0;
}

namespace {

// Levels 4 and 5: the deep search, for its level's time unless a depth or node bound is given.
int runDeepBest(const ConsoleOptions& options) {
    const FenPosition& p = options.position;
    DeepRoot root;
    // Assigns only the Position part of the root. The halfmove clock lies outside it and is handed
    // over separately on the next line.
    static_cast<Position&>(root) = p;
    root.quietHalfMoves = p.halfmoveClock;
    DeepLimits limits = deepTimedLimits(options.level, -1);
    // An explicit bound replaces the level's time limit altogether, so the search no longer stops
    // by the clock. Depth and nodes may be given together. A negative depth means not given, and
    // depth 0 is raised to 1.
    if (options.depth >= 0 || options.nodes > 0) limits = DeepLimits{};
    if (options.depth >= 0) limits.depth = options.depth < 1 ? 1 : options.depth;
    if (options.nodes > 0) limits.nodes = static_cast<uint64_t>(options.nodes);
    DeepResult result = deepBestMove(root, limits);
    if (!result.found) {
        std::printf("none\n");
        return 0;
    }
    // The score as the other levels give it: positive favours Team 1.
    result.move.score = p.team == TEAM_1 ? result.score : -result.score;
    printMoveLine(&result.move);
    return 0;
}

}  // namespace

// Deep levels branch off first, as they use a different engine with its own limits. The move from
// bestMove is owned here and destroyed after printing; null means there is no move and prints
// "none".
int runBest(const ConsoleOptions& options) {
    if (isDeepLevel(options.level)) return runDeepBest(options);
    const FenPosition& p = options.position;
    Move* move = bestMove(&p.board, p.team, &p.previousMove, options.depth, options.level);
    if (move == nullptr) {
        std::printf("none\n");
    } else {
        printMoveLine(move);
        destroyMove(move);
    }
    return 0;
}

int runPerft(const ConsoleOptions& options) {
    const FenPosition& p = options.position;
    uint64_t leaves =
        options.allPromotions ? perftAllPromotions(p, options.depth) : perft(p, options.depth);
    std::printf("%" PRIu64 "\n", leaves);
    return 0;
}

namespace {

// One game a line, "FEN;M1,M2,..." (an empty FEN is the starting position); prints its
// statuses, before every move and after the last, on one line.
int runStatusBatch() {
    int exitStatus = 0;
    int number = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++number;
        std::string error;
        std::printf("%s\n", statusLineOf(line, &error).c_str());
        if (!error.empty()) {
            std::fprintf(stderr, "chess-console: game %d: %s\n", number, error.c_str());
            exitStatus = 2;
        }
    }
    return exitStatus;
}

}  // namespace

int runStatus(const ConsoleOptions& options) {
    if (options.batch) {
        // Batch games come from standard input alone, so a position or moves on the command line
        // are refused instead of being silently ignored.
        if (options.fenText.empty() && options.moves.empty()) return runStatusBatch();
        std::fprintf(stderr,
                     "chess-console: status --batch reads its games from standard input, "
                     "not from --fen or --moves\n");
        return 2;
    }
    std::vector<GameStatus> statuses;
    std::string error;
    bool played = statusesOf(options.position, options.moves, &statuses, &error);
    // Without --each only the last status is printed, and only if every move could be played. With
    // it, the statuses reached before a failing move are printed as well, though the command still
    // returns 2.
    if (options.each || played) {
        size_t first = options.each ? 0 : statuses.size() - 1;
        for (size_t i = first; i < statuses.size(); ++i)
            std::printf("%s\n", statusName(statuses[i]));
    }
    if (played) return 0;
    // What the game stood at is printed with --each; the move that could not follow is not.
    std::fprintf(stderr, "chess-console: %s\n", error.c_str());
    return 2;
}
