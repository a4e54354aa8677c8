/*
 * Decides whether a submitted game record holds up by replaying it. verifyRecord compares the
 * record with the session's terms, checks the clocks, then plays the moves through a ReplayedGame
 * and works out the computer's moves again. The ending it finds must match the one the record
 * claims, and the first check that fails ends the work with a reason.
 */
#include "server/verify.h"

#include "rules/draws.h"
#include "server/replay_rules.h"

namespace server {

namespace {

Verdict refused(std::string reason) { return Verdict{false, std::move(reason), Outcome::Drawn}; }

// ply starts at 0 and counts the moves of both sides, so ply 4 is "move 5".
std::string moveName(std::size_t ply, const RecordedMove& move) {
    return "move " + std::to_string(ply + 1) + " (" + move.move + ")";
}

// What the rules say of the finished game: its result and the reason, with the winner's team.
struct Ending {
    const char* reason;
    int winner;  // TEAM_1, TEAM_2, or -1 for a draw
};

// toMove is the side to move after the last move, so at checkmate it is the mated one.
// verifyRecord compares these reason strings with the record's text, so their wording is part of
// the record format.
bool endingOfStatus(GameStatus status, int toMove, Ending* ending) {
    switch (status) {
        case GameStatus::PLAYING:
            return false;
        case GameStatus::CHECKMATE:
            *ending = {"checkmate", opponentOf(toMove)};
            return true;
        case GameStatus::STALEMATE:
            *ending = {"stalemate", -1};
            return true;
        case GameStatus::REPETITION:
            *ending = {"threefold repetition", -1};
            return true;
        case GameStatus::FIFTY_MOVE:
            *ending = {"fifty-move rule", -1};
            return true;
        case GameStatus::INSUFFICIENT:
            *ending = {"insufficient material", -1};
            return true;
    }
    return false;
}

std::string resultText(int winner, bool humanWhite) {
    if (winner < 0) return "1/2-1/2";
    // A person who plays black and wins gives true == false, so "0-1"; if the computer wins that
    // game, false == false gives "1-0".
    bool whiteWon = (winner == TEAM_1) == humanWhite;
    return whiteWon ? "1-0" : "0-1";
}

// Checks the clock fields of every move; on success, the time each team has used.
Verdict checkClocks(const GameRecord& record, int64_t usedMs[2]) {
    // A reading is the time left after the move. With 5 minutes, each side starts at 300000;
    // readings of 290000, 295000 and 280000 leave 20000 and 5000 used. A reading equal to the
    // side's last one passes.
    int64_t limitMs = int64_t{record.timeLimitMinutes} * 60000;
    int64_t left[2] = {limitMs, limitMs};
    for (std::size_t ply = 0; ply < record.moves.size(); ++ply) {
        const RecordedMove& move = record.moves[ply];
        if (limitMs == 0) {
            if (move.clockMs)
                return refused(moveName(ply, move) + " has a clock in an untimed game");
            continue;
        }
        if (!move.clockMs) return refused(moveName(ply, move) + " has no clock reading");
        int side = static_cast<int>(ply % 2);
        if (*move.clockMs <= 0)
            return refused(moveName(ply, move) + " was made after its flag fell");
        if (*move.clockMs > left[side])
            return refused(moveName(ply, move) + " has a clock that went up");
        left[side] = *move.clockMs;
    }
    usedMs[0] = limitMs - left[0];
    usedMs[1] = limitMs - left[1];
    return Verdict{true, "", Outcome::Drawn};
}

// Must be called before the move is played, since it searches the current position. Up to level 3
// the choice is repeated from the recorded rng, above that from the node count, and the field of
// the other kind must be absent.
Verdict checkComputerMove(const ReplayedGame& game, int level, std::size_t ply,
                          const RecordedMove& recorded, const Move& played) {
    std::optional<Move> chosen;
    if (level <= 3) {
        if (!recorded.rng) return refused(moveName(ply, recorded) + " has no \"rng\"");
        if (recorded.nodes)
            return refused(moveName(ply, recorded) + " has \"nodes\" at this level");
        chosen = game.fixedDepthMove(level, *recorded.rng);
    } else {
        if (!recorded.nodes) return refused(moveName(ply, recorded) + " has no \"nodes\"");
        if (recorded.rng) return refused(moveName(ply, recorded) + " has \"rng\" at this level");
        // Checked before the count is handed to deepMove, so a huge claim is refused without a
        // search.
        if (*recorded.nodes > kMaxNodesPerMove)
            return refused(moveName(ply, recorded) + " claims more nodes than the level searches");
        std::optional<ReplayedGame::DeepMove> deep = game.deepMove(level, *recorded.nodes);
        if (deep) chosen = deep->move;
    }
    // When the search gives no move, the record is refused just as for a different move.
    if (!chosen || !sameMove(*chosen, played))
        return refused(moveName(ply, recorded) + " is not the move the computer plays");
    return Verdict{true, "", Outcome::Drawn};
}

}  // namespace

// Names the result from the person's side. countGame stores this text, so a changed word would no
// longer match the rows already saved.
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::PersonWon:
            return "won";
        case Outcome::ComputerWon:
            return "lost";
        case Outcome::Drawn:
            return "drawn";
    }
    return "drawn";
}

Verdict verifyRecord(const GameRecord& record, const SessionTerms& terms, int64_t submittedAtMs) {
    if (record.level != terms.level) return refused("the record's level is not the session's");
    if (record.humanWhite != terms.humanWhite)
        return refused("the record's colour is not the session's");
    if (record.timeLimitMinutes != terms.timeLimitMinutes)
        return refused("the record's time limit is not the session's");

    int64_t usedMs[2] = {0, 0};
    Verdict clocks = checkClocks(record, usedMs);
    if (!clocks.accepted) return clocks;

    ReplayedGame game;
    Ending ending{"", -1};
    bool over = false;
    for (std::size_t ply = 0; ply < record.moves.size(); ++ply) {
        const RecordedMove& recorded = record.moves[ply];
        if (over) return refused(moveName(ply, recorded) + " comes after the game was over");
        std::optional<Move> move = game.legalMove(recorded.move, record.humanWhite);
        if (!move) return refused(moveName(ply, recorded) + " is not a legal move");
        if (game.teamToMove() == TEAM_2) {
            Verdict computer = checkComputerMove(game, record.level, ply, recorded, *move);
            if (!computer.accepted) return computer;
        } else if (recorded.rng || recorded.nodes) {
            return refused(moveName(ply, recorded) + " is the person's but carries a search");
        }
        game.play(*move);
        over = endingOfStatus(game.status(), game.teamToMove(), &ending);
    }

    int64_t limitMs = int64_t{record.timeLimitMinutes} * 60000;
    if (!over) {
        // Without an ending on the board, only a timed game that ended on time can go on; a record
        // that gives resignation as its reason is refused.
        if (limitMs == 0 || record.reason != "time")
            return refused("the game is not over by the rules");
        // The side to move ran out of time: it used its whole clock.
        int flagged = game.teamToMove();
        usedMs[flagged == TEAM_1 ? 0 : 1] = limitMs;
        int other = opponentOf(flagged);
        // Running out of time is a draw when the opponent has no way to mate.
        ending = {"time", game.canMate(other) ? other : -1};
    }
    // The clocks run one at a time, so their sum cannot exceed the real time passed. With 20000
    // and 5000 used and 24000 passed, the record needs at least 1000 of slack.
    if (usedMs[0] + usedMs[1] > submittedAtMs - terms.startedAtMs + kClockSlackMs)
        return refused("the clocks ran faster than the time since the game started");

    std::string result = resultText(ending.winner, record.humanWhite);
    if (record.reason != ending.reason || record.result != result)
        return refused(std::string("the rules end this game ") + result + " by " + ending.reason);
    // Taken from the replayed ending, not from the record's own text.
    Outcome outcome = ending.winner == TEAM_1   ? Outcome::PersonWon
                      : ending.winner == TEAM_2 ? Outcome::ComputerWon
                                                : Outcome::Drawn;
    return Verdict{true, "", outcome};
}

}  // namespace server
