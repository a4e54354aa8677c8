// The player of the "Expert" and "Master" levels: iterative deepening with a transposition
// table, principal-variation alpha-beta, quiescence search of captures and promotions, and move
// ordering by hash move, victim and attacker, killers and history. It is bounded by time or by
// nodes, not by a fixed depth, and scores repetitions, the fifty-move rule and dead positions
// as draws on its own search path, so it avoids a repetition when ahead and seeks one when
// behind. It shares the fast search's move generation and reads no process-wide state, so it can
// run on a worker thread, or in slices on the frame loop; a search in slices is the very same as
// one at once, and bounded by the nodes a search reports it gives that search's move again.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/board.h"
#include "rules/draws.h"
#include "rules/position.h"

constexpr int DEEP_MAX_DEPTH = 64;
// Scores at or beyond this are mates: DEEP_MATE_SCORE less the half-moves to the mate.
constexpr int DEEP_MATE_SCORE = 32000;
constexpr int DEEP_MATE_BOUND = DEEP_MATE_SCORE - 512;

struct DeepLimits {
    double seconds = 0;  // wall time for the whole move; 0: none
    uint64_t nodes = 0;  // 0: none; checked at every node counted
    int depth = 0;       // 0: up to DEEP_MAX_DEPTH
};

// The position to move from, with what the game says about the time before it.
struct DeepRoot : Position {
    int quietHalfMoves = 0;  // half-moves since the last capture or pawn move
    // deepPositionKey of the game's earlier positions, oldest first (the root not included).
    std::vector<uint64_t> earlierKeys;
};

// The key under which a position counts for repetitions: pieces, side to move, castling rights
// and whether an en-passant capture is possible.
uint64_t deepPositionKey(const Position& position);
uint64_t deepPositionKey(const Board& board, int team, const CastlingRights& castling,
                         const Move& previousMove);
// The same key of a position the game has recorded.
uint64_t deepPositionKey(const PositionKey& key);

struct DeepResult {
    bool found = false;  // false when the side to move has no legal move
    Move move{};         // the move to play, encoded as getLegalMoves encodes it
    int score = 0;       // for the side to move, centipawns or a mate score
    int depth = 0;       // deepest iteration completed
    uint64_t nodes = 0;  // searched: as DeepLimits::nodes, it repeats this move
};

class DeepSearch {
  public:
    DeepSearch(const DeepRoot& root, const DeepLimits& limits, int tableSizeLog2 = 20);
    ~DeepSearch();
    DeepSearch(const DeepSearch&) = delete;
    DeepSearch& operator=(const DeepSearch&) = delete;

    // Searches until the move is chosen (returns true) or the slice is used up (returns false;
    // call again to go on from where it stopped). A zero slice bound means none. The limits'
    // clock starts at the first call.
    bool run(uint64_t sliceNodes = 0, double sliceSeconds = 0);
    // Asks a run on another thread to finish at once with the best move found so far.
    void stop() { stopRequested_.store(true, std::memory_order_relaxed); }
    bool done() const { return done_; }
    DeepResult result() const;
    // The transposition table's size: taken by the first run, given back once the move is chosen.
    std::size_t tableBytes() const;

  private:
    class Searcher;
    std::unique_ptr<Searcher> searcher_;
    std::atomic<bool> stopRequested_{false};
    bool done_ = false;
};

// The whole search at once.
DeepResult deepBestMove(const DeepRoot& root, const DeepLimits& limits);
