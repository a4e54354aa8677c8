/*
 * Replays a game into a plan of positions and then gives each a verdict, its score seen from Team
 * 1's side. planAnalysis drives Replay, which keeps the process-wide castling flags in line with
 * the position at hand. GameAnalysis::step takes the next open position, runs a DeepSearch on it,
 * in slices if asked, and settles the verdict. Forced positions inside the game get no search and
 * take over the verdict that follows them. stop() may come from another thread, so a mutex guards
 * the making and dropping of the search.
 */
#include "rules/review/game_analysis.h"

#include <cassert>
#include <utility>

#include "rules/execute.h"
#include "rules/san.h"

namespace {

// Each position's search gets a table of 2^18 entries: enough for its few hundred thousand
// nodes, and quick to take and give back 121 times.
constexpr int kTableSizeLog2 = 18;
constexpr uint64_t kCountedNodes = 200000;
constexpr double kTimedSeconds = 0.2;

// The promotion piece is left out: the generator lists only the queen, and a played knight
// promotion must still match. Replay::find then copies the played piece into the move.
bool samePlayedMove(const Move& legal, const Move& played) {
    return legal.piece == played.piece && legal.fromRow == played.fromRow &&
           legal.fromCol == played.fromCol && legal.toRow == played.toRow &&
           legal.toCol == played.toCol;
}

// Mate and stalemate leave no move and count anywhere; the other statuses that are not PLAYING
// count only when last is true.
bool endsTheGame(GameStatus status, bool last) {
    if (status == GameStatus::CHECKMATE || status == GameStatus::STALEMATE) return true;
    return last && status != GameStatus::PLAYING;
}

// The side to move is the one mated, so Team 1 to move gives the negative score. Other endings are
// worth 0.
int scoreOfEnd(const AnalysisPosition& position) {
    if (position.status != GameStatus::CHECKMATE) return 0;
    return position.root.team == TEAM_1 ? -DEEP_MATE_SCORE : DEEP_MATE_SCORE;
}

// Replays the game with the castling flags of the position at hand set, and the positions
// played so far for the repetition rule.
class Replay {
  public:
    explicit Replay(const FenPosition& start) {
        DeepRoot& root = position_.root;
        // Copies only the Position part of start; the half-move clock is carried over separately.
        static_cast<Position&>(root) = start;
        root.quietHalfMoves = start.halfmoveClock;
        played_.push_back(
            {positionKeyOf(&start.board, start.team, start.castling, &start.previousMove),
             start.halfmoveClock});
        restoreCastlingRights(start.castling);
        judge();
    }

    const AnalysisPosition& position() const { return position_; }

    // The legal move that played names, with its promotion piece; false when there is none.
    bool find(const Move& played, Move* found) const {
        const DeepRoot& root = position_.root;
        for (const Move& m : legalMovesOf(&root.board, root.team, &root.previousMove)) {
            if (!samePlayedMove(m, played)) continue;
            *found = m;
            found->promotion = played.promotion;
            return true;
        }
        return false;
    }

    void play(const Move& move) {
        const DeepRoot& root = position_.root;
        DeepRoot next;
        next.board = root.board;
        executeMove(&next.board, &move, &root.previousMove);
        next.team = opponentOf(root.team);
        // executeMove has just updated the process-wide flags, so they now hold the rights after
        // the move.
        next.castling = saveCastlingRights();
        next.previousMove = move;
        // Castling is never taken for a capture, whatever stands on its target square.
        int8_t captured =
            isCastlingMove(&move) ? -1 : getPieceAt(&root.board, move.toRow, move.toCol);
        next.quietHalfMoves =
            resetsFiftyMoveCount(move.piece, captured) ? 0 : root.quietHalfMoves + 1;
        // Only the positions since the last capture or pawn move can come back.
        next.earlierKeys = root.earlierKeys;
        // The last entry of played_ is still the position being left, because the new one is added
        // further down.
        next.earlierKeys.push_back(deepPositionKey(played_.back().key));
        // After a capture the count is 0 and no key stays; after three quiet half-moves the last
        // three do. A game begun from a FEN with a high clock may have fewer keys than that, and
        // then nothing is erased.
        std::size_t keep = static_cast<std::size_t>(next.quietHalfMoves);
        if (next.earlierKeys.size() > keep) {
            next.earlierKeys.erase(next.earlierKeys.begin(),
                                   next.earlierKeys.end() - static_cast<std::ptrdiff_t>(keep));
        }
        // Must run before position_ is replaced, since root refers into it.
        played_.push_back(playedPositionAfter(played_.back(), &root.board, &next.board, next.team,
                                              next.castling, &move));
        position_ = AnalysisPosition{};
        position_.root = std::move(next);
        judge();
    }

  private:
    // Relies on the castling flags being those of this position, so it comes after they are set or
    // updated.
    void judge() {
        const DeepRoot& root = position_.root;
        position_.status = gameStatus(&root.board, root.team, &root.previousMove, played_);
        std::vector<Move> legal = legalMovesOf(&root.board, root.team, &root.previousMove);
        position_.forced = legal.size() == 1;
        if (position_.forced) position_.onlyMove = legal.front();
    }

    AnalysisPosition position_;
    std::vector<PlayedPosition> played_;
};

}  // namespace

bool planAnalysis(const FenPosition& start, const std::vector<Move>& moves, AnalysisPlan* plan,
                  std::string* error) {
    CastlingRights kept = saveCastlingRights();
    *plan = AnalysisPlan{};
    plan->start = start;
    Replay replay(start);
    bool legal = true;
    // The loop runs once more than there are moves, to record the final position: two moves give
    // three positions. An illegal move leaves the plan with the positions up to it.
    for (std::size_t i = 0; i <= moves.size(); ++i) {
        plan->positions.push_back(replay.position());
        if (i == moves.size()) break;
        Move move{};
        if (!replay.find(moves[i], &move)) {
            *error = "move " + std::to_string(i + 1) + " is not legal where it stands";
            legal = false;
            break;
        }
        plan->moves.push_back(move);
        replay.play(move);
    }
    const AnalysisPosition& last = plan->positions.back();
    // When the final position has a single legal move, the position behind that move is kept as
    // well, and the final score is taken from there.
    if (legal && last.forced && !endsTheGame(last.status, true)) {
        replay.play(last.onlyMove);
        plan->beyondEnd.push_back(replay.position());
    }
    restoreCastlingRights(kept);
    return legal;
}

DeepLimits analysisCountedLimits() {
    DeepLimits limits;
    limits.nodes = kCountedNodes;
    return limits;
}

DeepLimits analysisTimedLimits() {
    DeepLimits limits;
    limits.seconds = kTimedSeconds;
    return limits;
}

GameAnalysis::GameAnalysis(AnalysisPlan plan, const DeepLimits& perPosition,
                           std::vector<PositionVerdict> known)
    : plan_(std::move(plan)), perPosition_(perPosition), verdicts_(std::move(known)) {
    // Saved verdicts may be fewer than the positions; the rest are filled with fresh ones.
    verdicts_.resize(plan_.positions.size());
    for (std::size_t i = 0; i < plan_.positions.size(); ++i) {
        const AnalysisPosition& position = plan_.positions[i];
        if (!endsTheGame(position.status, i + 1 == plan_.positions.size())) continue;
        verdicts_[i] = PositionVerdict{};
        verdicts_[i].evaluated = true;
        verdicts_[i].score = scoreOfEnd(position);
    }
    // nextToSearch passes over forced positions inside the game, so one standing before a saved or
    // ended position must get its verdict here or it would stay open for good. Going backwards
    // lets a verdict pass through a whole run of them.
    for (std::size_t i = verdicts_.size(); i-- > 0;) {
        if (verdicts_[i].evaluated) settleForcedBefore(i);
    }
    int done = 0;
    for (const PositionVerdict& verdict : verdicts_) done += verdict.evaluated ? 1 : 0;
    // Stores a fresh count over whatever settleForcedBefore has added, so that none is counted
    // twice.
    positionsDone_.store(done, std::memory_order_release);
}

GameAnalysis::~GameAnalysis() = default;

// A forced position waits for the one after it, unless it is the last one.
std::size_t GameAnalysis::nextToSearch() const {
    std::size_t last = verdicts_.size() - 1;
    for (std::size_t i = 0; i < verdicts_.size(); ++i) {
        if (verdicts_[i].evaluated) continue;
        if (plan_.positions[i].forced && i < last) continue;
        return i;
    }
    return verdicts_.size();
}

// Differs from the position at index only for the last one, when the plan reaches beyond the end.
const AnalysisPosition& GameAnalysis::searchedFor(std::size_t index) const {
    bool beyond = index + 1 == plan_.positions.size() && !plan_.beyondEnd.empty();
    return beyond ? plan_.beyondEnd.front() : plan_.positions[index];
}

void GameAnalysis::settle(std::size_t index, const DeepResult& result) {
    PositionVerdict& verdict = verdicts_[index];
    const AnalysisPosition& position = plan_.positions[index];
    const AnalysisPosition& searched = searchedFor(index);
    verdict.evaluated = true;
    if (&searched != &position) {
        // The last position's only move was searched past.
        verdict.score = endsTheGame(searched.status, true)
                            ? scoreOfEnd(searched)
                            : (searched.root.team == TEAM_1 ? result.score : -result.score);
        verdict.hasBestMove = true;
        verdict.bestMove = position.onlyMove;
    } else {
        // The search scores for the side to move: 40 with Team 2 to move is stored as -40.
        verdict.score = position.root.team == TEAM_1 ? result.score : -result.score;
        verdict.hasBestMove = result.found;
        verdict.bestMove = result.move;
    }
    verdict.depth = result.depth;
    positionsDone_.fetch_add(1, std::memory_order_acq_rel);
    settleForcedBefore(index);
}

// Expects the verdict at index to be set. If 3 and 4 are forced and 5 gets 120, then 4 and after
// it 3 get 120, each with its own only move. The sign stays, as scores are from Team 1's side
// throughout.
void GameAnalysis::settleForcedBefore(std::size_t index) {
    for (std::size_t i = index; i > 0; --i) {
        const AnalysisPosition& before = plan_.positions[i - 1];
        if (!before.forced || verdicts_[i - 1].evaluated) return;
        PositionVerdict& verdict = verdicts_[i - 1];
        verdict = verdicts_[i];
        verdict.hasBestMove = true;
        verdict.bestMove = before.onlyMove;
        positionsDone_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void GameAnalysis::stop() {
    // Under the lock the search cannot be destroyed between the test and the call. With no search
    // at hand, the flag alone ends step.
    std::lock_guard<std::mutex> lock(searchMutex_);
    stopped_.store(true, std::memory_order_release);
    if (search_) search_->stop();
}

void GameAnalysis::resume() { stopped_.store(false, std::memory_order_release); }

// True only when all positions have verdicts. After a stop it returns false at once until resume()
// is called.
bool GameAnalysis::step(uint64_t sliceNodes, double sliceSeconds) {
    uint64_t nodesLeft = sliceNodes;
    while (!done()) {
        if (stopped_.load(std::memory_order_acquire)) return false;
        if (!search_) {
            searching_ = nextToSearch();
            assert(searching_ < verdicts_.size());
            const AnalysisPosition& searched = searchedFor(searching_);
            if (endsTheGame(searched.status, true)) {
                settle(searching_, DeepResult{});
                continue;
            }
            std::lock_guard<std::mutex> lock(searchMutex_);
            // A stop that came after the first check found no search to halt, so the flag is read
            // again under the lock before one is made.
            if (stopped_.load(std::memory_order_acquire)) return false;
            search_ = std::make_unique<DeepSearch>(searched.root, perPosition_, kTableSizeLog2);
        }
        uint64_t before = search_->result().nodes;
        bool finished = search_->run(nodesLeft, sliceSeconds);
        // The node count of a search runs on over several slices, so only the difference belongs
        // to this one.
        uint64_t used = search_->result().nodes - before;
        // The search is kept, and the next call goes on with it.
        if (!finished) return false;
        {
            std::lock_guard<std::mutex> lock(searchMutex_);
            bool interrupted = stopped_.load(std::memory_order_acquire);
            // A stopped search chose its move early: it is no verdict.
            if (!interrupted) settle(searching_, search_->result());
            search_.reset();
            // The position stays without a verdict, and after resume() it is searched from the
            // start.
            if (interrupted) return false;
        }
        // A timed slice ends with the position it finished; a counted one goes on with what is
        // left of it.
        if (sliceSeconds > 0) return done();
        if (sliceNodes > 0) {
            // With 1000 nodes and 300 used, 700 go to the next position. A search may use more
            // than was left, and the unsigned subtraction would then wrap round.
            if (used >= nodesLeft) return done();
            nodesLeft -= used;
        }
    }
    return true;
}
