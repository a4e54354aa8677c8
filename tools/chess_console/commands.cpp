#include "tools/chess_console/commands.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/draws.h"
#include "rules/evaluate.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/print.h"
#include "rules/search.h"

namespace {

void printMoveLines(MoveSet* moves) {
    for (int i = 0; i < moves->count; ++i) printMoveLine(getMove(moves, i));
    destroyMoveSet(moves);
}

}  // namespace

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
    root.board = p.board;
    root.team = p.team;
    root.castling = p.castling;
    root.previousMove = p.previousMove;
    root.quietHalfMoves = p.halfmoveClock;
    DeepLimits limits = deepTimedLimits(options.level, -1);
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
    uint64_t leaves = options.allPromotions
                          ? perftAllPromotions(&p.board, p.team, &p.previousMove, options.depth)
                          : perft(&p.board, p.team, &p.previousMove, options.depth);
    std::printf("%" PRIu64 "\n", leaves);
    return 0;
}

int runStatus(const ConsoleOptions& options) {
    FenPosition p = options.position;
    std::vector<PlayedPosition> positions = {
        {positionKeyOf(&p.board, p.team, p.castling, &p.previousMove), p.halfmoveClock}};
    for (size_t i = 0; i < options.moves.size(); ++i) {
        const std::string& name = options.moves[i];
        GameStatus before = gameStatus(&p.board, p.team, &p.previousMove, positions);
        if (options.each) std::printf("%s\n", statusName(before));
        if (before != GameStatus::PLAYING) {
            std::fprintf(stderr, "chess-console: the game ended (%s) before move %zu, %s\n",
                         statusName(before), i + 1, name.c_str());
            return 2;
        }
        int from = (name[1] - '1') * 8 + (name[0] - 'A');
        int to = (name[3] - '1') * 8 + (name[2] - 'A');
        Move move{};
        if (!legalMoveBetween(&p.board, p.team, &p.previousMove, from, to, &move)) {
            std::fprintf(stderr, "chess-console: move %zu, %s, is not legal\n", i + 1,
                         name.c_str());
            return 2;
        }
        if (name.size() == 5) {
            if (!isPromotionMove(move.piece, move.toRow)) {
                std::fprintf(stderr, "chess-console: move %zu, %s, is not a promotion\n", i + 1,
                             name.c_str());
                return 2;
            }
            const char* kinds = "RNBQ";
            move.promotion = static_cast<int8_t>(ROOK + (std::strchr(kinds, name[4]) - kinds));
        }
        Board boardBefore = p.board;
        executeMove(&p.board, &move, &p.previousMove);
        p.team = opponentOf(p.team);
        positions.push_back(playedPositionAfter(positions.back(), &boardBefore, &p.board, p.team,
                                                saveCastlingRights(), &move));
        p.previousMove = move;
    }
    std::printf("%s\n", statusName(gameStatus(&p.board, p.team, &p.previousMove, positions)));
    return 0;
}
