/*
 * Supplies fixed positions and measures the pruned search and the plain minimax on them. Both
 * measurements go through runOnce, which differs only in the helper it is given, so their times
 * cover the same work around the search. The node counts come from running totals, read before and
 * after a run and subtracted. A suite entry has to pass through suiteFenPosition before it can be
 * measured.
 */
#include "rules/search_suite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/execute.h"
#include "rules/fast/search.h"
#include "rules/movegen.h"
#include "rules/reference_search.h"
#include "rules/search.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes backwards, so a change of the system time cannot distort a
// measurement.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using Helper = SearchResult (*)(const Position&, int, const MoveSet*, int, Rand48*);

// One search as searchBestMove makes it: the root list, then the helper over it.
SearchRun runOnce(const FenPosition& p, int depth, int level, Helper helper) {
    // The clock starts before the root list is built, so generating it is part of the measured
    // time; freeing it is not.
    Clock::time_point start = Clock::now();
    MoveSet* moves = legalMoves(p, level);
    // With no legal move the helper is not called, since it needs a non-empty list, and index
    // stays -1 with score 0.
    SearchRun run{-1, 0, 0, 0.0, 0.0};
    if (moves->count > 0) {
        // Each run gets a fresh generator with the same seed, so random picks repeat from run to
        // run and one measurement does not influence the next.
        Rand48 random = rand48Seeded(1);
        SearchResult result = helper(p, depth, moves, level, &random);
        run.index = result.index;
        run.score = result.score;
    }
    // A single run is its own median and maximum. runFastSearch replaces both once it has all its
    // times.
    run.medianMs = run.maxMs = millisecondsSince(start);
    destroyMoveSet(moves);
    return run;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The piece
// counts named in the later phases follow the bounds in searchDepthUsed: positions with 8 to 10
// pieces search one deeper, those with 7 or fewer two deeper. An entry added there needs its
// pieces counted to match its phase.
const std::vector<SuitePosition>& searchSuite() {
    static const std::vector<SuitePosition> suite = {
        {"starting position", "opening", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
        {"after e4", "opening", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"},
        {"italian", "opening", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -"},
        {"sicilian", "opening", "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -"},
        {"queen's gambit", "opening",
         "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq -"},
        {"ruy lopez", "opening", "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -"},
        {"en passant open", "opening", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6"},
        {"kiwipete", "middlegame",
         "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"},
        {"kiwipete, black", "middlegame",
         "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -"},
        {"promotions near", "middlegame",
         "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"},
        {"pawn on d7", "middlegame", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -"},
        {"symmetric", "middlegame",
         "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -"},
        {"castling due", "middlegame",
         "r1bq1rk1/pp2bppp/2n2n2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ -"},
        {"dragon", "middlegame", "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - -"},
        {"closed centre", "middlegame",
         "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 b - -"},
        {"queens and rooks", "late middlegame", "2r2rk1/1q3ppp/8/8/8/8/1Q3PPP/2R2RK1 w - -"},
        {"minor pieces", "late middlegame", "4k3/pp3ppp/2n1b3/8/8/2N1B3/PP3PPP/4K3 b - -"},
        {"rook and knights", "late middlegame", "6k1/pp3ppp/8/3n4/8/5N2/PP3PPP/3R2K1 w - -"},
        {"back rank", "10 pieces", "2r3k1/5ppp/8/8/8/8/5PPP/2R3K1 w - -"},
        {"rooks and pawns", "10 pieces", "8/5pk1/6p1/p7/P2R4/6P1/5PK1/1r6 b - -"},
        {"queens and pawns", "9 pieces", "3q2k1/5ppp/8/8/8/8/5PP1/3Q2K1 b - -"},
        {"pawn endgame", "8 pieces", "8/8/1p2k3/p1p5/P1P5/1P2K3/8/8 w - -"},
        {"rook endgame", "8 pieces", "8/5pk1/6p1/8/3R4/6P1/5PK1/1r6 w - -"},
        {"bishop and knight", "8 pieces", "8/3k1p2/2n1p3/8/3P4/2B1P3/5K2/8 w - -"},
        {"queen mates in one", "7 or fewer", "k7/8/1K6/8/8/8/7Q/8 w - -"},
        {"king and pawn", "7 or fewer", "8/8/8/4k3/8/8/4P3/4K3 w - -"},
        {"rook against rook", "7 or fewer", "8/5k2/8/3r4/8/2K1R3/5P2/8 w - -"},
        {"queen against rook", "7 or fewer", "8/8/8/3k4/8/8/3r4/3QK3 w - -"},
        {"queens and a rook", "7 or fewer", "8/8/3qk3/8/8/3QK3/8/7R b - -"},
        {"castling in the endgame", "7 or fewer", "r3k3/8/8/8/8/8/8/R3K2R w KQq -"},
        {"queens, seven pieces", "7 or fewer", "q5k1/6p1/8/8/8/8/5PP1/3Q2K1 w - -"},
        {"rooks, seven pieces", "7 or fewer", "8/2k5/3p4/8/2PP4/8/3K4/2R3r1 w - -"},
        {"stalemate trap", "7 or fewer", "7k/8/5K2/8/8/8/8/6Q1 w - -"},
        {"two rooks mate", "7 or fewer", "6k1/8/8/8/8/8/R7/1R4K1 w - -"},
        {"pawn race", "7 or fewer", "8/p7/8/8/8/8/7P/k6K b - -"},
        {"knight and queen", "7 or fewer", "8/8/2k5/8/4N3/8/2q5/K7 w - -"},
    };
    return suite;
}

// These depths are arguments from before searchDepthUsed raises them: 2 becomes 4 on a board with
// 7 pieces. The run functions pass their depth on unchanged, so a caller that wants the raised
// depth has to convert it first. The hint repeats the numbers of level 3 but keeps its own entry
// and name.
const std::vector<GameSearch>& gameSearches() {
    static const std::vector<GameSearch> searches = {
        {"computer level 1", 1, 1},
        {"computer level 2", 2, 2},
        {"computer level 3", 2, 3},
        {"hint", 2, 3},
    };
    return searches;
}

SearchRun runFastSearch(const FenPosition& position, int depth, int level, int runs) {
    std::vector<double> times;
    SearchRun run{};
    // At least one run is made even for zero or negative runs, so times is never empty when the
    // median and maximum are read below.
    for (int i = 0; i < std::max(runs, 1); ++i) {
        uint64_t before = fastNodesSearched();
        run = runOnce(position, depth, level, searchMoves);
        // Index, score and nodes are overwritten by each run, so the result carries those of the
        // last one; only the times are gathered over all runs.
        run.nodes = fastNodesSearched() - before;
        times.push_back(run.maxMs);
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle values: for 4 runs, index 2,
    // the third shortest.
    run.medianMs = times[times.size() / 2];
    run.maxMs = times.back();
    return run;
}

SearchRun runReferenceSearch(const FenPosition& position, int depth, int level) {
    uint64_t before = referenceNodesSearched();
    SearchRun run = runOnce(position, depth, level, referenceSearchMoves);
    // The root moves count as reached, as in the fast search's count.
    MoveSet* moves = legalMoves(position, level);
    // The list is built a second time only for its count, after the timing has ended, so it adds
    // nothing to the measured time. With 20 root moves and 400 counted nodes the result is 420.
    run.nodes = referenceNodesSearched() - before + static_cast<uint64_t>(moves->count);
    destroyMoveSet(moves);
    return run;
}

FenPosition suiteFenPosition(const SuitePosition& entry) {
    FenPosition position = startingPosition();
    std::string error;
    if (!parseFen(entry.fen, &position, &error)) {
        std::fprintf(stderr, "search suite: %s: %s\n", entry.name, error.c_str());
        // The entries are compiled in, so one that does not parse is a mistake in the table and
        // ends the program instead of skewing a benchmark.
        std::abort();
    }
    return position;
}
