// chess-console bench: the literal and the fast search side by side on the fixed suite, then
// perft speed. Single-threaded; times are wall-clock milliseconds on this machine.
#include "tools/chess_console/bench_command.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/execute.h"
#include "rules/fast/perft.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/search.h"
#include "rules/search_suite.h"

namespace {

// Compares a reference search with the fast one on every suite position and for every configured
// search, then times the two perft counters on one position. runBench prints a row per comparison
// and gathers the fast timings per caller, which the closing summary holds against the time
// targets. The exit status depends only on whether the chosen moves and scores agreed; times and
// perft counts are just printed.
constexpr int FAST_RUNS = 15;
// The two bounds are applied differently: FRAME_MS to the median of each position's runs, LIMIT_MS
// to the slowest single run.
constexpr double FRAME_MS = 16.0;
constexpr double LIMIT_MS = 50.0;
const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
// Shared by both counters, as their leaf counts can be compared only at equal depth.
constexpr int PERFT_DEPTH = 4;

// The index counts into the list that legalMoves gives for this level, so the level must be the
// one the search ran with or another move would be named. A negative index stands for no move. The
// list is built afresh on each call and released once the text is made.
std::string moveText(const FenPosition& p, int index, int level) {
    if (index < 0) return "none";
    MoveSet* moves = legalMoves(p, level);
    const Move* m = getMove(moves, index);
    std::string text;
    if (isCastlingMove(m)) {
        // For a castling move toRow holds a side marker instead of a board row, so it must not
        // reach positionString.
        text = m->toRow == KING_SIDE_MARK ? "O-O" : "O-O-O";
    } else {
        text = std::string(positionString(m->fromRow, m->fromCol)) +
               positionString(m->toRow, m->toCol);
    }
    destroyMoveSet(moves);
    return text;
}

// Timings of the fast search for one caller: medians gains one entry per suite position, and
// worstMax keeps the slowest run over all of them.
struct CallerSummary {
    std::vector<double> medians;
    double worstMax = 0.0;
};

// Takes its own copy, so sorting leaves the caller's order alone. With an even count it picks the
// upper of the two middle values: 1, 2, 3, 4 gives index 2, which is 3. An empty list gives 0.
double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Taking the counter as a function pointer puts both under the same timing code. The steady clock
// keeps a change of the system time from distorting the result.
double secondsOf(uint64_t (*count)(const Position&, int), const FenPosition& p, uint64_t* leaves) {
    auto start = std::chrono::steady_clock::now();
    *leaves = count(p, PERFT_DEPTH);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void printPerft() {
    FenPosition kiwipete = startingPosition();
    std::string error;
    parseFen(KIWIPETE, &kiwipete, &error);
    uint64_t referenceLeaves = 0, fastLeaves = 0;
    double referenceSeconds = secondsOf(perft, kiwipete, &referenceLeaves);
    double fastSeconds = secondsOf(fastPerft, kiwipete, &fastLeaves);
    // The fast count is timed again for a steadier figure; the first run warmed the caches.
    double again = secondsOf(fastPerft, kiwipete, &fastLeaves);
    // The smaller time counts, so a run slowed by other work on the machine does not lower the
    // reported speed.
    fastSeconds = std::min(fastSeconds, again);
    std::printf("\nPerft, Kiwipete, depth %d (one core)\n", PERFT_DEPTH);
    std::printf("  %-10s %12s %10s %16s\n", "", "leaves", "seconds", "leaves/second");
    std::printf("  %-10s %12" PRIu64 " %10.3f %16.0f\n", "reference", referenceLeaves,
                referenceSeconds, static_cast<double>(referenceLeaves) / referenceSeconds);
    std::printf("  %-10s %12" PRIu64 " %10.4f %16.0f\n", "fast", fastLeaves, fastSeconds,
                static_cast<double>(fastLeaves) / fastSeconds);
    std::printf("  counts %s; target 20000000 leaves/second: %s\n",
                referenceLeaves == fastLeaves ? "equal" : "DIFFER",
                fastLeaves / fastSeconds >= 20e6 ? "met" : "NOT MET");
}

}  // namespace

int runBench(const ConsoleOptions&) {
    const std::vector<GameSearch>& searches = gameSearches();
    // Runs parallel to searches: summaries[s] belongs to searches[s] here and in the closing loop.
    std::vector<CallerSummary> summaries(searches.size());
    int differences = 0;
    std::printf(
        "Search suite: the literal minimax (reference, one run) and the game's search (fast, "
        "median and\n"
        "maximum of %d runs), both with the root move list, on one core. Times in "
        "milliseconds.\n\n",
        FAST_RUNS);
    std::printf("%-3s %-24s %-3s %-1s %-17s %-1s %-1s | %-6s %7s %10s %9s | %9s %8s %8s | %8s %s\n",
                "#", "position", "pcs", "s", "search", "d", "L", "move", "score", "ref nodes",
                "ref ms", "fast nodes", "median", "max", "ratio", "same");
    const std::vector<SuitePosition>& suite = searchSuite();
    for (size_t n = 0; n < suite.size(); ++n) {
        FenPosition p = suiteFenPosition(suite[n]);
        for (size_t s = 0; s < searches.size(); ++s) {
            const GameSearch& search = searches[s];
            // The depth is worked out per position because it depends on the board as well as on
            // the search's argument. Both searches get the same value, without which their choices
            // could not be compared.
            int depth = searchDepthUsed(search.depthArgument, &p.board);
            SearchRun reference = runReferenceSearch(p, depth, search.level);
            SearchRun fast = runFastSearch(p, depth, search.level, FAST_RUNS);
            // Move and score must both agree; an equal score reached through a different root move
            // still counts as a difference.
            bool same = reference.index == fast.index && reference.score == fast.score;
            if (!same) ++differences;
            summaries[s].medians.push_back(fast.medianMs);
            summaries[s].worstMax = std::max(summaries[s].worstMax, fast.maxMs);
            // How many times faster the fast search is: 30 ms against 0.5 ms gives 60. A median of
            // zero yields 0 instead of a division by zero.
            double ratio = fast.medianMs > 0 ? reference.medianMs / fast.medianMs : 0.0;
            std::printf("%-3zu %-24.24s %-3d %-1s %-17s %-1d %-1d | %-6s %7d %10" PRIu64
                        " %9.2f | %9" PRIu64 " %8.3f %8.3f | %8.0f %s\n",
                        n + 1, suite[n].name, totalPieces(&p.board), p.team == TEAM_1 ? "w" : "b",
                        search.caller, depth, search.level,
                        moveText(p, reference.index, search.level).c_str(), reference.score,
                        reference.nodes, reference.medianMs, fast.nodes, fast.medianMs, fast.maxMs,
                        ratio, same ? "yes" : "NO");
            // Pushes each row out at once, so progress shows while slow reference searches are
            // still running.
            std::fflush(stdout);
        }
    }
    std::printf(
        "\nFast search by caller over the %zu positions (targets: every median under %.0f ms, none "
        "over %.0f ms)\n",
        suite.size(), FRAME_MS, LIMIT_MS);
    bool allMet = true;
    for (size_t s = 0; s < searches.size(); ++s) {
        const CallerSummary& summary = summaries[s];
        // The result is dereferenced directly, which relies on the suite holding at least one
        // position.
        double worstMedian = *std::max_element(summary.medians.begin(), summary.medians.end());
        // The median bound is strict and the maximum bound is not: a worst median of 15.9 ms with
        // a slowest run of 50.0 ms passes, while a worst median of 16.0 ms fails.
        bool met = worstMedian < FRAME_MS && summary.worstMax <= LIMIT_MS;
        allMet = allMet && met;
        std::printf(
            "  %-17s median of medians %7.3f ms, worst median %7.3f ms, worst run %7.3f ms: %s\n",
            searches[s].caller, medianOf(summary.medians), worstMedian, summary.worstMax,
            met ? "met" : "NOT MET");
    }
    std::printf("  choices differing from the reference: %d\n", differences);
    printPerft();
    (void)allMet;
    return differences == 0 ? 0 : 1;
}
