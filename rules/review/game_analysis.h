// The engine's look back at a finished game: the deep search evaluates every position of it,
// one position at a time, so that a caller can spread the work over frames (slices), a worker
// thread (rules/review/analysis_worker.h) or a console run. What the searches said is then read
// as a review of each move (rules/review/game_review.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rules/deep/search.h"
#include "rules/draws.h"
#include "rules/fen.h"

// A position of the game, ready to be searched: position 0 is the start, position i the one
// after move i.
struct AnalysisPosition {
    DeepRoot root;
    // PLAYING, or how the game ends here: checkmate and stalemate, and at the last position the
    // draws by rule; such a position is scored without a search.
    GameStatus status = GameStatus::PLAYING;
    // One legal move only: the deep search would not search it, so the position takes the
    // verdict of the one after that move.
    bool forced = false;
    Move onlyMove{};
};

struct AnalysisPlan {
    FenPosition start;
    std::vector<Move> moves;
    std::vector<AnalysisPosition> positions;  // moves.size() + 1
    // Where the last position is forced: the position its only move leads to, searched in its
    // stead.
    std::vector<AnalysisPosition> beyondEnd;
};

// Replays the moves from start into a plan. False with a reason naming the move when one is not
// legal where it stands. The castling flags are the same after the call as before.
bool planAnalysis(const FenPosition& start, const std::vector<Move>& moves, AnalysisPlan* plan,
                  std::string* error);

// What the search said about one position.
struct PositionVerdict {
    bool evaluated = false;
    // From Team 1's side: centipawns, or a mate score as the deep search gives it
    // (DEEP_MATE_SCORE less the half-moves to the mate; the full DEEP_MATE_SCORE when the mate
    // is on the board).
    int score = 0;
    bool hasBestMove = false;  // none where the game has ended
    Move bestMove{};           // encoded as getLegalMoves encodes it
    int depth = 0;             // deepest iteration completed
};

// The bound of each position's search. Counted: the same verdicts on every machine and however
// the work is sliced (headless runs, tests, the console). Timed: for the desktop's worker, so
// that a game of 60 moves (121 positions) is done within 30 seconds.
DeepLimits analysisCountedLimits();
DeepLimits analysisTimedLimits();

class GameAnalysis {
  public:
    // known: verdicts from an earlier, perhaps unfinished, run of the same plan (as
    // readAnalysisText gives them back); the positions they evaluated are not searched again.
    GameAnalysis(AnalysisPlan plan, const DeepLimits& perPosition,
                 std::vector<PositionVerdict> known = {});
    ~GameAnalysis();
    GameAnalysis(const GameAnalysis&) = delete;
    GameAnalysis& operator=(const GameAnalysis&) = delete;

    // Searches on until every position is evaluated (returns true) or the slice is used up
    // (returns false; call again to go on). A zero slice bound means none. A position left
    // half-searched goes on where it stopped at the next call. Counted verdicts repeat exactly
    // for the same slicing (the deep search starts an interrupted iteration again, so another
    // slice size can end a position's search elsewhere): slice the same way wherever the
    // verdicts are compared, or not at all.
    bool step(uint64_t sliceNodes = 0, double sliceSeconds = 0);
    bool done() const { return positionsDone() == positionCount(); }

    // From any thread: the step running returns false within a few hundred nodes, and the
    // position it was on is searched again from its start by a later step (none runs until
    // resume()). The positions evaluated before are kept.
    void stop();
    void resume();

    // Progress: may be read from another thread while step runs.
    int positionsDone() const { return positionsDone_.load(std::memory_order_acquire); }
    int positionCount() const { return static_cast<int>(plan_.positions.size()); }

    const AnalysisPlan& plan() const { return plan_; }
    // Read only between steps (or after the worker has finished).
    const std::vector<PositionVerdict>& verdicts() const { return verdicts_; }

  private:
    void settle(std::size_t index, const DeepResult& result);
    void settleForcedBefore(std::size_t index);
    std::size_t nextToSearch() const;
    const AnalysisPosition& searchedFor(std::size_t index) const;

    AnalysisPlan plan_;
    DeepLimits perPosition_;
    std::vector<PositionVerdict> verdicts_;
    std::mutex searchMutex_;  // guards search_ against stop() from another thread
    std::unique_ptr<DeepSearch> search_;
    std::atomic<bool> stopped_{false};
    std::size_t searching_ = 0;  // the position search_ works on
    std::atomic<int> positionsDone_{0};
};
