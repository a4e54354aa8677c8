// What checking a saved game costs when it is resumed: the replay of its undo records; and what
// the end-of-game test costs after every move: the position key and the game's status.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "rules/draws.h"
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
BENCHMARK(BM_ReplayUndoRecords)->Arg(40)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The records' game replayed into its played positions, as a resumed game rebuilds them.
struct PlayedGame {
    Board board;
    int team;
    Move previous;
    std::vector<PlayedPosition> positions;
};

PlayedGame playedGame(const std::vector<MoveUndo*>& records) {
    resetCastlingRights();
    PlayedGame game{};
    Board* start = buildNewBoard();
    game.board = *start;
    destroyBoard(start);
    game.team = TEAM_1;
    game.previous = lastMoveOf({});
    game.positions = {
        {positionKeyOf(&game.board, TEAM_1, saveCastlingRights(), &game.previous), 0}};
    for (std::size_t ply = 0; ply < records.size(); ++ply) {
        Move move = moveOfRecord(*records[ply], game.team);
        Board before = game.board;
        executeMove(&game.board, &move, &game.previous);
        game.team = opponentOf(game.team);
        game.positions.push_back(playedPositionAfter(game.positions.back(), &before, &game.board,
                                                     game.team, saveCastlingRights(), &move));
        game.previous = move;
    }
    return game;
}

// After every move: the new position's key and how the game stands.
void BM_PositionAndStatusAfterAMove(benchmark::State& state) {
    std::vector<MoveUndo*> records = randomGame(static_cast<int>(state.range(0)));
    PlayedGame game = playedGame(records);
    for (auto _ : state) {
        PositionKey key =
            positionKeyOf(&game.board, game.team, saveCastlingRights(), &game.previous);
        benchmark::DoNotOptimize(key);
        GameStatus status = gameStatus(&game.board, game.team, &game.previous, game.positions);
        benchmark::DoNotOptimize(status);
    }
    for (MoveUndo* record : records) delete record;
    resetCastlingRights();
}
BENCHMARK(BM_PositionAndStatusAfterAMove)
    ->Arg(40)
    ->Arg(200)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// The test it replaces beside the draws: the side to move's legal moves, as matchDone lists them.
void BM_MatchDoneAfterAMove(benchmark::State& state) {
    std::vector<MoveUndo*> records = randomGame(static_cast<int>(state.range(0)));
    PlayedGame game = playedGame(records);
    for (auto _ : state) {
        MoveSet* moves = getLegalMoves(&game.board, game.team, &game.previous, 1);
        benchmark::DoNotOptimize(moves->count);
        destroyMoveSet(moves);
    }
    for (MoveUndo* record : records) delete record;
    resetCastlingRights();
}
BENCHMARK(BM_MatchDoneAfterAMove)->Arg(40)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A resumed game's played positions rebuilt from its records.
void BM_RebuildPlayedPositions(benchmark::State& state) {
    std::vector<MoveUndo*> records = randomGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PlayedGame game = playedGame(records);
        benchmark::DoNotOptimize(game.positions.data());
    }
    for (MoveUndo* record : records) delete record;
    resetCastlingRights();
}
BENCHMARK(BM_RebuildPlayedPositions)->Arg(40)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
