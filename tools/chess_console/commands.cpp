#include "tools/chess_console/commands.h"

#include <cinttypes>
#include <cstdio>

#include "rules/evaluate.h"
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

int runBest(const ConsoleOptions& options) {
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
    std::printf("%" PRIu64 "\n", perft(&p.board, p.team, &p.previousMove, options.depth));
    return 0;
}
