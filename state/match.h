// One game in progress, below any screen: the position and the positions played, the legal
// targets of a square, playing a move and what it did, undo, the clocks, the result, and the
// record that replays the game exactly. Needs neither the engine layer nor a screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/deep/search.h"
#include "state/match_clock.h"
#include "state/match_rules.h"

// Why a game ended.
enum class EndReason {
    None,
    Checkmate,
    Stalemate,
    Repetition,
    FiftyMoves,
    InsufficientMaterial,
    Time,
    Resigned,
    DrawAgreed
};

// The record's word for a reason: "checkmate", "stalemate", "threefold repetition",
// "fifty-move rule", "insufficient material", "time", "resignation", "agreement"; empty for None.
const char* endReasonName(EndReason reason);

struct MatchResult {
    bool over = false;
    int winner = -1;  // TEAM_1 or TEAM_2, -1 for a draw (or a game not over)
    EndReason reason = EndReason::None;
};

// What a move did, for the views to show it.
struct PlayedMove {
    bool played = false;  // false: no legal move between the squares; nothing changed
    Move move{};          // as the chess core names it (castling markers for a castling)
    int from = -1;        // board indices; a castling gives the king's squares
    int to = -1;
    int8_t movedPiece = 0;
    int8_t captured = 0;      // the piece taken, 0 for none
    int capturedSquare = -1;  // where it stood: beside `to` for en passant
    int rookFrom = -1;        // a castling's rook
    int rookTo = -1;
    int8_t promotedTo = 0;  // the piece code a pawn became, 0 for none
    bool check = false;     // the side to move now is in check
    GameStatus status = GameStatus::PLAYING;
    MatchResult result;  // over after a mate or a draw
};

// What a move played on a position did, from the chess core's account of it; check, status and
// result are left for the caller.
PlayedMove playedMoveOf(const Move& move, const MoveOutcome& done);

// The piece that stood on the square the mover landed on: the piece taken, but none after en
// passant, whose pawn stood beside it.
inline int8_t takenOnLandingSquare(const PlayedMove& played) {
    return played.capturedSquare == played.to ? played.captured : 0;
}

// One half-move of the record.
struct RecordedMove {
    std::string move;      // long algebraic, "e2e4", "e7e8q"; ranks as the PGN names them
    int64_t clockMs = -1;  // the mover's time right after the move; -1 untimed
    int64_t rng = -1;      // levels 1-3, a computer's move: the generator state before its search
    int64_t nodes = -1;    // levels 4-5, a computer's move: the nodes its search counted
};

struct MatchSetup {
    int level = 0;           // 1..5 against the computer, 0 for two players
    bool humanWhite = true;  // Team 1 (who moves first) shown in white
    int timeLimitMinutes = 0;
    int64_t incrementMs = 0;
};

struct MatchRecord {
    MatchSetup setup;
    std::vector<RecordedMove> moves;
    MatchResult result;
};

// A move's name in the record: from-to in long algebraic, a promotion's letter after it; ranks
// as the PGN names them (rank 1 is Team 1's back rank when Team 1 is shown in white).
std::string recordedMoveName(int from, int to, int8_t promotedKind, bool humanWhite);

// The record as JSON: {"level":..,"humanColor":..,"timeLimitMinutes":..,"moves":[..],
// "result":..,"reason":..}; result and reason only once the game is over.
std::string recordJson(const MatchRecord& record);

class Match {
  public:
    explicit Match(const MatchSetup& setup = MatchSetup{});

    const MatchSetup& setup() const { return setup_; }
    const MatchPosition& position() const { return positions_.back(); }
    // Oldest first: the start, then one per half-move played.
    const std::vector<PlayedPosition>& playedPositions() const { return played_; }
    int plies() const { return static_cast<int>(positions_.size()) - 1; }
    bool team2ToMove() const { return position().team != TEAM_1; }

    std::vector<int> legalTargets(int square) const;
    // A person's move, or any move named by its squares; promotion is ROOK, KNIGHT, BISHOP or
    // 0 / QUEEN for a queen. Nothing happens once the game is over.
    PlayedMove play(int from, int to, int8_t promotion = 0);
    // The computer's move at the setup's level. Levels 1-3 draw on the srand48 generator;
    // levels 4-5 search to limits (their node count goes in the record).
    PlayedMove playComputerMove(const DeepLimits& limits = DeepLimits{});
    // The move the computer's search would play now at levels 1-3, as the hint shows it.
    bool hint(Move* move) const;
    // Moves already known to be legal one after the other from here (a saved game that was
    // checked as it was read): played without looking for each among the legal moves, the status
    // and result judged after the last. Nothing happens once the game is over.
    void playKnownMoves(const std::vector<Move>& moves);
    // Takes the newest half-move back; false at the start. A game ended by a resignation or an
    // agreed draw is running again after it.
    bool undo();
    // A side gives the game up, or both agree to a draw; false once the game is over.
    bool resign(bool team2);
    bool agreeDraw();
    // Whether the computer takes a draw offered to it now: its own evaluation at its level says
    // the game is no better than level for it.
    bool computerAcceptsDraw() const;

    MatchClock& clock() { return clock_; }
    const MatchClock& clock() const { return clock_; }
    // Time passed on the running clock; a flag fall ends the game (a draw when the other side
    // cannot mate).
    void elapse(int64_t ms);

    const MatchResult& result() const { return result_; }
    const MatchRecord& record() const { return record_; }

  private:
    friend bool replayRecord(const MatchRecord& record, Match* match, std::string* error);
    PlayedMove playMove(const Move& move, RecordedMove entry);
    // The move played and recorded, the clocks moved on; check, status and result left.
    PlayedMove advance(const Move& move, RecordedMove entry);
    void settle(GameStatus status);
    MatchResult resultOf(GameStatus status) const;

    struct Undo {
        int64_t clockMs[2];
        bool clockRunning;
    };
    MatchSetup setup_;
    MatchClock clock_;
    std::vector<MatchPosition> positions_;
    std::vector<PlayedPosition> played_;
    std::vector<Undo> undos_;
    MatchResult result_;
    MatchRecord record_;
};

// Plays the record's moves from the start; computer moves are searched again from their
// generator state or node count and must give the recorded move. False with a reason naming the
// half-move when a move is not legal or a search gives another move.
bool replayRecord(const MatchRecord& record, Match* match, std::string* error);
