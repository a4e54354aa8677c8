// What the game model costs: a half-move played and taken back (the person's move, with its
// outcome and record entry), and a whole record replayed as a server would check it, the
// computer's moves searched again, per level.
#include <benchmark/benchmark.h>

#include <string>

#include "rules/castling.h"
#include "rules/search.h"
#include "state/match.h"

namespace {

// 40 half-moves: Team 1 plays the hint (a person's moves in the record), Team 2 the computer at
// the level, its deep levels bounded by nodes as headless runs are.
MatchRecord computerGame(int level) {
    do_srand48(level);
    Match match(MatchSetup{level, true, 0, 0});
    const DeepLimits counted{0, 20000, 0};
    for (int ply = 0; ply < 40 && !match.result().over; ++ply) {
        if (!match.team2ToMove()) {
            Move move{};
            if (!match.hint(&move)) break;
            castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, false);
            match.play(squares.from, squares.to, move.promotion);
        } else {
            match.playComputerMove(counted);
        }
    }
    return match.record();
}

void BM_PlayAndUndo(benchmark::State& state) {
    Match match;
    const int e2 = 12, e4 = 28;
    for (auto _ : state) {
        PlayedMove outcome = match.play(e2, e4);
        benchmark::DoNotOptimize(outcome);
        match.undo();
    }
}
BENCHMARK(BM_PlayAndUndo);

void BM_ReplayRecord(benchmark::State& state) {
    const MatchRecord record = computerGame(static_cast<int>(state.range(0)));
    state.counters["plies"] = static_cast<double>(record.moves.size());
    for (auto _ : state) {
        Match replayed;
        std::string error;
        if (!replayRecord(record, &replayed, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(replayed);
    }
}
BENCHMARK(BM_ReplayRecord)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
