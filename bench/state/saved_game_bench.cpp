// What checking a saved game costs when it is resumed: the replay of its undo records.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "rules/execute.h"
#include "rules/movegen.h"
#include "state/game_history.h"

namespace {

// The records of a game of random legal moves, as the undo stack holds them.
std::vector<MoveUndo*> randomGame(int plies) {
    std::srand(7);
    resetCastlingRights();
    Board* board = buildNewBoard();
    Move previous = lastMoveOf({});
    std::vector<MoveUndo*> records;
    for (int ply = 0; ply < plies; ++ply) {
        int team = teamOfPly(ply);
        MoveSet* moves = getLegalMoves(board, team, &previous, 1);
        if (moves->count == 0) {
            destroyMoveSet(moves);
            break;
        }
        Move move = *getMove(moves, std::rand() % moves->count);
        destroyMoveSet(moves);
        records.push_back(new MoveUndo{getPieceAt(board, move.fromRow, move.fromCol), move.fromRow,
                                       move.fromCol, getPieceAt(board, move.toRow, move.toCol),
                                       move.toRow, move.toCol});
        executeMove(board, &move, &previous);
        previous = move;
    }
    destroyBoard(board);
    resetCastlingRights();
    return records;
}

void BM_ReplayUndoRecords(benchmark::State& state) {
    std::vector<MoveUndo*> records = randomGame(static_cast<int>(state.range(0)));
    Board board;
    for (auto _ : state) {
        bool fits = replayUndoRecords(records, &board);
        benchmark::DoNotOptimize(fits);
    }
    state.counters["records"] = static_cast<double>(records.size());
    for (MoveUndo* record : records) delete record;
}
BENCHMARK(BM_ReplayUndoRecords)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
