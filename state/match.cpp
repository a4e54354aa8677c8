/*
 * Runs one game: moves enter through play, playComputerMove or playKnownMoves, and all of them
 * pass through advance, which changes the position, the clock and the record together. The lists
 * positions_ and played_ start with an entry for the opening position, so they stay one longer
 * than undos_ and record_.moves; advance and undo must push and pop all four in step. The result
 * is kept both in result_ and in record_, and whatever changes one has to copy it to the other. At
 * the end, replayRecord plays a stored record again and checks that the same moves come out.
 */
#include "state/match.h"

#include <cstdio>

#include "state/computer_player.h"

namespace {

// The hint searches as "Hard" plays.
constexpr int kHintLevel = 3;

bool isTeam2(int team) { return team != TEAM_1; }

// Ranks follow the colour shown for Team 1: row 0 is rank '1' when the human is white and '8'
// otherwise.
char rankOf(int row, bool humanWhite) {
    return static_cast<char>(humanWhite ? '1' + row : '8' - row);
}

// Inverse of rankOf, with -1 for a character that is no rank. With the human in black, '2' gives
// '8' - '2' = row 6.
int rowOfRank(char rank, bool humanWhite) {
    if (rank < '1' || rank > '8') return -1;
    return humanWhite ? rank - '1' : '8' - rank;
}

char promotionLetter(int kind) {
    switch (kind) {
        case ROOK:
            return 'r';
        case KNIGHT:
            return 'n';
        case BISHOP:
            return 'b';
        // Also reached for kind 0, no promotion; recordedMoveName then leaves the letter out by
        // its length.
        default:
            return 'q';
    }
}

// A record's move back into squares and a promotion kind; false for text that names none.
bool parseLongAlgebraic(const std::string& text, bool humanWhite, int* from, int* to,
                        int8_t* promotion) {
    if (text.size() != 4 && text.size() != 5) return false;
    int squares[2];
    for (int i = 0; i < 2; ++i) {
        const char file = text[2 * i];
        const int row = rowOfRank(text[2 * i + 1], humanWhite);
        if (file < 'a' || file > 'h' || row < 0) return false;
        // Squares are numbered row * 8 + file. With the human in white, "e2e4" gives 1 * 8 + 4 =
        // 12 and 3 * 8 + 4 = 28; in black the same text gives 52 and 36.
        squares[i] = row * 8 + (file - 'a');
    }
    *from = squares[0];
    *to = squares[1];
    *promotion = 0;
    // The squares are already stored at this point, so a bad fifth letter returns false with from
    // and to changed. Callers may use the outputs only after true.
    if (text.size() == 5) {
        switch (text[4]) {
            case 'q':
                *promotion = QUEEN;
                break;
            case 'r':
                *promotion = ROOK;
                break;
            case 'b':
                *promotion = BISHOP;
                break;
            case 'n':
                *promotion = KNIGHT;
                break;
            default:
                return false;
        }
    }
    return true;
}

const char* resultText(const MatchResult& result, bool humanWhite) {
    if (result.winner < 0) return "1/2-1/2";
    // The two comparisons agree when the winner had white: Team 2 winning while the human is black
    // gives false == false, "1-0".
    return (result.winner == TEAM_1) == humanWhite ? "1-0" : "0-1";
}

}  // namespace

const char* endReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::Checkmate:
            return "checkmate";
        case EndReason::Stalemate:
            return "stalemate";
        case EndReason::Repetition:
            return "threefold repetition";
        case EndReason::FiftyMoves:
            return "fifty-move rule";
        case EndReason::InsufficientMaterial:
            return "insufficient material";
        case EndReason::Time:
            return "time";
        case EndReason::Resigned:
            return "resignation";
        case EndReason::DrawAgreed:
            return "agreement";
        case EndReason::None:
            break;
    }
    return "";
}

std::string recordedMoveName(int from, int to, int8_t promotedKind, bool humanWhite) {
    // Written in place: a resumed game names every one of its moves.
    char name[5] = {static_cast<char>('a' + from % 8), rankOf(from / 8, humanWhite),
                    static_cast<char>('a' + to % 8), rankOf(to / 8, humanWhite),
                    promotionLetter(promotedKind)};
    // The array has no terminating zero, so the length must be passed. Squares 52 and 60 with a
    // queen give "e7e8q" for a human in white, and without a promotion the first four characters
    // remain.
    return std::string(name, promotedKind != 0 ? 5 : 4);
}

std::string recordJson(const MatchRecord& record) {
    const MatchSetup& setup = record.setup;
    std::string json = "{\"level\":" + std::to_string(setup.level) + ",\"humanColor\":\"" +
                       (setup.humanWhite ? "white" : "black") +
                       "\",\"timeLimitMinutes\":" + std::to_string(setup.timeLimitMinutes) +
                       ",\"moves\":[";
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        const RecordedMove& m = record.moves[i];
        if (i > 0) json += ",";
        json += "{\"move\":\"" + m.move + "\"";
        // A negative clock, generator state or node count means there is none, and its key is left
        // out. Zero is a real value and is written.
        if (m.clockMs >= 0) json += ",\"clockMs\":" + std::to_string(m.clockMs);
        if (m.rng >= 0) json += ",\"rng\":" + std::to_string(m.rng);
        if (m.nodes >= 0) json += ",\"nodes\":" + std::to_string(m.nodes);
        json += "}";
    }
    json += "]";
    // A game still in progress has neither a result nor a reason key.
    if (record.result.over) {
        json += std::string(",\"result\":\"") + resultText(record.result, setup.humanWhite) +
                "\",\"reason\":\"" + endReasonName(record.result.reason) + "\"";
    }
    return json + "}";
}

PlayedMove playedMoveOf(const Move& move, const MoveOutcome& done) {
    PlayedMove outcome;
    outcome.played = true;
    outcome.move = move;
    outcome.movedPiece = done.moved;
    outcome.from = done.from;
    outcome.to = done.to;
    outcome.captured = done.captured;
    outcome.capturedSquare = done.capturedSquare;
    outcome.rookFrom = done.rookFrom;
    outcome.rookTo = done.rookTo;
    outcome.promotedTo =
        done.promotion != 0 ? pieceCodeOf(isTeam_2(done.moved), done.promotion) : 0;
    return outcome;
}

// The clock counts in milliseconds, so 5 minutes become 300000, and a limit of zero or less
// becomes 0. Throughout this class the clock takes false for Team 1 and true for Team 2; Team 1's
// side starts running at once.
Match::Match(const MatchSetup& setup)
    : setup_(setup),
      clock_(static_cast<int64_t>(setup.timeLimitMinutes > 0 ? setup.timeLimitMinutes : 0) * 60000,
             setup.incrementMs),
      positions_{matchRules::startingPosition()} {
    played_.push_back(matchRules::firstPlayed(positions_.back()));
    record_.setup = setup;
    clock_.start(false);
}

std::vector<int> Match::legalTargets(int square) const {
    if (result_.over) return {};
    return matchRules::legalTargets(position(), square);
}

PlayedMove Match::play(int from, int to, int8_t promotion) {
    Move move{};
    // A refused move returns an empty outcome and leaves the match as it was; legalMove fills in
    // move when it succeeds.
    if (result_.over || !matchRules::legalMove(position(), from, to, promotion, &move)) return {};
    return playMove(move, RecordedMove{});
}

PlayedMove Match::playComputerMove(const DeepLimits& limits) {
    if (result_.over) return {};
    // An untimed game passes -1, so the player can tell it from a clock that has run down to 0.
    const int64_t clockMs = clock_.timed() ? clock_.remainingMs(team2ToMove()) : -1;
    ComputerChoice choice =
        ComputerPlayer(setup_.level).choose(position(), played_, limits, clockMs);
    if (!choice.found) return {};
    RecordedMove entry;
    // The generator state and node count go into the record because replayRecord needs them to
    // make the search choose the same move again.
    entry.rng = choice.rng;
    entry.nodes = choice.nodes;
    return playMove(choice.move, entry);
}

bool Match::hint(Move* move) const {
    // Searches at the fixed hint level, whatever level the match is set to, and plays nothing.
    return !result_.over && matchRules::fixedDepthMove(position(), kHintLevel, move);
}

// The order matters: check and status describe the position after the move, so advance comes
// first, and settle must set result_ before it is copied into the outcome.
PlayedMove Match::playMove(const Move& move, RecordedMove entry) {
    PlayedMove outcome = advance(move, entry);
    outcome.check = matchRules::sideToMoveInCheck(position());
    outcome.status = matchRules::status(position(), played_);
    settle(outcome.status);
    outcome.result = result_;
    return outcome;
}

PlayedMove Match::advance(const Move& move, RecordedMove entry) {
    // A copy, since the push into positions_ below may move the vector's storage while the earlier
    // position is still in use.
    const MatchPosition before = position();
    const bool team2 = isTeam2(before.team);
    MatchPosition next = before;
    const MoveOutcome done = matchRules::play(&next, move);
    PlayedMove outcome = playedMoveOf(move, done);

    // Taken before clock_.moved, so that undo gives back the times and the running state from
    // before the move was completed.
    undos_.push_back(
        Undo{{clock_.remainingMs(false), clock_.remainingMs(true)}, clock_.runningFor(team2)});
    played_.push_back(matchRules::playedAfter(played_.back(), before, next, move));
    positions_.push_back(next);

    clock_.moved(team2);
    entry.move = recordedMoveName(outcome.from, outcome.to, pieceKind(outcome.promotedTo),
                                  setup_.humanWhite);
    // Read after clock_.moved, so the record holds the time the mover has left once the move is
    // complete.
    entry.clockMs = clock_.timed() ? clock_.remainingMs(team2) : -1;
    record_.moves.push_back(entry);
    return outcome;
}

// Replaces the whole result, so a PLAYING status gives a result that is not over and leaves the
// clock alone.
void Match::settle(GameStatus status) {
    result_ = resultOf(status);
    if (result_.over) clock_.stop();
    record_.result = result_;
}

// Plays the moves without testing their legality, so the caller must pass moves that are legal in
// turn. Status is worked out once, after the last move, which spares a check per move but means
// that an ending reached along the way is not noticed.
void Match::playKnownMoves(const std::vector<Move>& moves) {
    if (result_.over || moves.empty()) return;
    // One more than the plies, for the opening position; 10 moves on a new match reserve 11.
    const std::size_t plies = positions_.size() + moves.size();
    positions_.reserve(plies);
    played_.reserve(plies);
    undos_.reserve(plies);
    record_.moves.reserve(record_.moves.size() + moves.size());
    for (const Move& move : moves) advance(move, RecordedMove{});
    settle(matchRules::status(position(), played_));
}

MatchResult Match::resultOf(GameStatus status) const {
    MatchResult result;
    result.over = status != GameStatus::PLAYING;
    switch (status) {
        case GameStatus::CHECKMATE:
            // The side to move is the one that is mated, so its opponent wins.
            result.winner = opponentOf(position().team);
            result.reason = EndReason::Checkmate;
            break;
        case GameStatus::STALEMATE:
            result.reason = EndReason::Stalemate;
            break;
        case GameStatus::REPETITION:
            result.reason = EndReason::Repetition;
            break;
        case GameStatus::FIFTY_MOVE:
            result.reason = EndReason::FiftyMoves;
            break;
        case GameStatus::INSUFFICIENT:
            result.reason = EndReason::InsufficientMaterial;
            break;
        case GameStatus::PLAYING:
            break;
    }
    return result;
}

// Takes back one half-move and also works after the game has ended. Resigning or agreeing a draw
// adds no half-move, so undo then removes that result together with the last move played.
bool Match::undo() {
    if (plies() == 0) return false;
    positions_.pop_back();
    played_.pop_back();
    record_.moves.pop_back();
    const Undo back = undos_.back();
    undos_.pop_back();
    clock_.set(false, back.clockMs[0]);
    clock_.set(true, back.clockMs[1]);
    if (back.clockRunning) {
        // The popped position has the undone mover to move again, so that side's clock resumes if
        // it was running when the move was made.
        clock_.start(team2ToMove());
    } else {
        clock_.stop();
    }
    result_ = MatchResult{};
    record_.result = result_;
    return true;
}

bool Match::resign(bool team2) {
    if (result_.over) return false;
    clock_.stop();
    // The argument names the side that gives up, so the win goes to the other one.
    result_ = MatchResult{true, team2 ? TEAM_1 : TEAM_2, EndReason::Resigned};
    record_.result = result_;
    return true;
}

bool Match::agreeDraw() {
    if (result_.over) return false;
    clock_.stop();
    result_ = MatchResult{true, -1, EndReason::DrawAgreed};
    record_.result = result_;
    return true;
}

bool Match::computerAcceptsDraw() const {
    if (result_.over) return false;
    // The computer plays Team 2 against a person.
    return ComputerPlayer(setup_.level).acceptsDraw(position(), played_, true);
}

void Match::elapse(int64_t ms) {
    // Goes on only when the clock reports that time has run out; the side to move is then the
    // loser.
    if (result_.over || !clock_.elapse(ms)) return;
    const int loser = position().team;
    const int other = opponentOf(loser);
    result_.over = true;
    result_.reason = EndReason::Time;
    // Running out of time loses only against a side that has mating material; otherwise the winner
    // is -1, a draw.
    result_.winner = hasMatingMaterial(&position().board, other) ? other : -1;
    record_.result = result_;
}

// Starts the match afresh from the record's setup, overwriting what it held. On failure it returns
// false with the moves played so far still in the match, and error names the half-move counted
// from 1, such as "half-move 1 (e2e4)".
bool replayRecord(const MatchRecord& record, Match* match, std::string* error) {
    *match = Match(record.setup);
    for (std::size_t ply = 0; ply < record.moves.size(); ++ply) {
        const RecordedMove& entry = record.moves[ply];
        const std::string where = "half-move " + std::to_string(ply + 1) + " (" + entry.move + ")";
        int from = -1, to = -1;
        int8_t promotion = 0;
        if (!parseLongAlgebraic(entry.move, record.setup.humanWhite, &from, &to, &promotion)) {
            *error = where + ": not a move";
            return false;
        }
        // Read before the move, because afterwards the other side is to move and the clock below
        // would be set for the wrong team.
        const bool team2 = match->team2ToMove();
        PlayedMove outcome;
        // A stored generator state is put back so that the search draws the same numbers.
        // Otherwise a stored node count becomes the search's limit, and an entry with neither is
        // played as written. The generator state wins when both are present.
        if (entry.rng >= 0) {
            matchRules::setGeneratorState(static_cast<uint64_t>(entry.rng));
            outcome = match->playComputerMove();
        } else if (entry.nodes >= 0) {
            outcome = match->playComputerMove(DeepLimits{0, static_cast<uint64_t>(entry.nodes), 0});
        } else {
            outcome = match->play(from, to, promotion);
        }
        if (!outcome.played) {
            *error = where + ": not legal";
            return false;
        }
        // A computer move is searched again and not taken from the text, so the two have to be
        // compared; a difference ends the replay.
        if (match->record().moves.back().move != entry.move) {
            *error = where + ": the search plays " + match->record().moves.back().move;
            return false;
        }
        // No thinking time passes during a replay, so the recorded time is set on the clock and
        // then copied to the new record entry.
        if (entry.clockMs >= 0) {
            match->clock_.set(team2, entry.clockMs);
            match->record_.moves.back().clockMs = match->clock_.remainingMs(team2);
        }
    }
    // No move marks a loss on time, so the remaining time of the side to move is spent here, and
    // elapse then decides the winner.
    if (record.result.reason == EndReason::Time)
        match->elapse(match->clock().remainingMs(match->team2ToMove()));
    return true;
}
