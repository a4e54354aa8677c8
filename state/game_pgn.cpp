/*
 * Turns a game into PGN text: pgnOfRecords converts undo records to moves, and pgnOfMoves builds
 * the tags and the SAN list and hands both to writePgn. The colour shown for Team 1 decides the
 * player names, the rank naming and who moves first.
 */
#include "state/game_pgn.h"

#include <ctime>

#include "rules/pgn.h"
#include "state/difficulty_names.h"
#include "state/game_modes.h"

namespace {

std::string computerName(int level) {
    // An unknown level is named as level 1, which also keeps the index into kNames in range.
    if (level < 1 || level > difficultyNames::kLevels) level = 1;
    return std::string("Computer (") + difficultyNames::kNames[level - 1] + ")";
}

}  // namespace

std::string pgnResult(int winner, bool humanColor) {
    if (winner != 0 && winner != 20) return "1/2-1/2";
    // Winner 20 with humanColor false gives false == false, so White won: Team 2 had the white
    // pieces.
    bool whiteWon = (winner == 0) == humanColor;
    return whiteWon ? "1-0" : "0-1";
}

std::string pgnToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return text;
}

std::string pgnOfMoves(const FenPosition& start, const std::string& startFen,
                       const std::vector<Move>& moves, const GameRecordInfo& info) {
    bool computer = info.gameMode == gameModes::kAgainstComputer;
    std::string team1Name = computer ? "Player" : "Player 1";
    std::string team2Name = computer ? computerName(info.level) : "Player 2";
    std::vector<PgnTag> tags = {
        {"Event", "Passant"},
        {"Site", "?"},
        {"Date", info.date.empty() ? "????.??.??" : info.date},
        {"Round", "-"},
        {"White", info.humanColor ? team1Name : team2Name},
        {"Black", info.humanColor ? team2Name : team1Name},
        {"Result", info.result},
    };
    if (info.timeLimitMinutes > 0) {
        // The tag is in seconds: 10 minutes become "600".
        tags.push_back({"TimeControl", std::to_string(info.timeLimitMinutes * 60)});
    }
    // A given startFen takes precedence over the colour.
    std::string fen = !startFen.empty() ? startFen : info.humanColor ? "" : kBlackFirstStartFen;
    if (!fen.empty()) {
        tags.push_back({"SetUp", "1"});
        tags.push_back({"FEN", fen});
    }
    std::vector<std::string> san;
    sanOfMoves(start, moves, info.humanColor ? RankNames::Team1OnRank1 : RankNames::Team1OnRank8,
               &san);
    // Team 1 to move and shown in black gives true != false, so Black moves first.
    bool blackMovesFirst = (start.team == TEAM_1) != info.humanColor;
    return writePgn(tags, san, blackMovesFirst, info.result, info.notes);
}

std::string pgnOfRecords(const std::vector<MoveUndo*>& records, const GameRecordInfo& info) {
    std::vector<Move> moves;
    for (std::size_t ply = 0; ply < records.size(); ++ply) {
        // Stops instead of skipping, since a gap would shift the team of each later ply.
        if (!isWellFormedRecord(*records[ply])) break;
        moves.push_back(moveOfRecord(*records[ply], teamOfPly(static_cast<int>(ply))));
    }
    return pgnOfMoves(startingPosition(), "", moves, info);
}
