// Google Benchmark over the fixed search suite: for every position the computer's move at
// levels 1 to 3 and the hint, with the literal (reference) and the game's (fast) search, and
// perft speed on Kiwipete. Run on one core, for example: taskset -c 2 rules_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "rules/execute.h"
#include "rules/fast/perft.h"
#include "rules/fast/search.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/reference_search.h"
#include "rules/search.h"
#include "rules/search_suite.h"

namespace {

// Registers a fast and a reference benchmark for every pairing of a suite position with a game
// search, adds two perft benchmarks, and lets Google Benchmark run them. Both searches go through
// searchBenchmark and both perfts through perftBenchmark as function pointers, so each pair is
// timed by the same loop. Castling rights are global state outside the board, which is why the
// search loop restores them itself.
const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

using Helper = SearchResult* (*)(const Board*, int, int, const MoveSet*, const Move*, int);
using NodeCount = uint64_t (*)();

// One search as bestMove makes it: the root move list, then the helper over it.
void searchBenchmark(benchmark::State& state, FenPosition position, int depth, int level,
                     Helper helper, NodeCount nodes) {
    // The node counter is never reset here, so only its growth during this call is reported.
    uint64_t before = nodes();
    for (auto _ : state) {
        // Global rights may still be those of another position, so they are set before the moves
        // are listed.
        restoreCastlingRights(position.castling);
        MoveSet* moves =
            getLegalMoves(&position.board, position.team, &position.previousMove, level);
        // A position without legal moves skips the helper, and only the move listing is timed.
        if (moves->count > 0) {
            SearchResult* result =
                helper(&position.board, position.team, depth, moves, &position.previousMove, level);
            benchmark::DoNotOptimize(result->index);
            delete result;
        }
        destroyMoveSet(moves);
    }
    // kAvgIterations divides by the iterations: 3000 nodes over 3 iterations shows as 1000.
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes() - before),
                                                 benchmark::Counter::kAvgIterations);
}

using LeafCount = uint64_t (*)(const Position&, int);

void perftBenchmark(benchmark::State& state, LeafCount count) {
    FenPosition position = suiteFenPosition({"kiwipete", "middlegame", KIWIPETE});
    uint64_t leaves = 0;
    // Adds up the depth 4 leaves of all iterations, which the kIsRate counter below turns into
    // leaves per second.
    for (auto _ : state) leaves += count(position, 4);
    state.counters["leaves"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

// The kind comes first, so a benchmark filter on "fast/" or "reference/" can select one of the
// searches.
std::string benchName(const char* kind, const SuitePosition& entry, const GameSearch& search) {
    return std::string(kind) + "/" + entry.name + "/" + search.caller;
}

}  // namespace

int main(int argc, char** argv) {
    for (const SuitePosition& entry : searchSuite()) {
        FenPosition position = suiteFenPosition(entry);
        for (const GameSearch& search : gameSearches()) {
            // Worked out once and given to both searches, so they are compared at the same depth.
            int depth = searchDepthUsed(search.depthArgument, &position.board);
            benchmark::RegisterBenchmark(benchName("fast", entry, search).c_str(), searchBenchmark,
                                         position, depth, search.level, bestMoveHelper,
                                         fastNodesSearched)
                ->Unit(benchmark::kMillisecond);
            // Fixed at a single iteration, where the fast search is repeated until Google
            // Benchmark has enough time measured.
            benchmark::RegisterBenchmark(benchName("reference", entry, search).c_str(),
                                         searchBenchmark, position, depth, search.level,
                                         referenceBestMoveHelper, referenceNodesSearched)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    // RegisterBenchmark deduces its argument types, so the cast settles which function signature
    // is passed on.
    benchmark::RegisterBenchmark("perft/fast/kiwipete/4", perftBenchmark,
                                 static_cast<LeafCount>(fastPerft))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("perft/reference/kiwipete/4", perftBenchmark,
                                 static_cast<LeafCount>(perft))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // Removes the flags it recognises from argv, so it must precede the check for unrecognised
    // ones, which ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
