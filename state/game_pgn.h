// The game in play as PGN: what "Copy game" hands out and chess-console pgn prints.
#pragma once

#include <string>
#include <vector>

#include "rules/pgn.h"
#include "rules/san.h"
#include "state/game_modes.h"
#include "state/move_undo.h"

// What the records alone do not tell.
struct GameRecordInfo {
    int gameMode = gameModes::kTwoPlayers;
    int level = 1;              // 1..5, against the computer
    bool humanColor = true;     // Team 1 shown in white
    int timeLimitMinutes = -1;  // negative: no limit
    std::string date;           // "YYYY.MM.DD"; empty for "????.??.??"
    std::string result = "*";   // "1-0", "0-1", "1/2-1/2" or "*"
    // What each move carries behind it (the engine's review), one per move or fewer.
    std::vector<PgnMoveNote> notes;
};

// The result tag of a game that ended: winner 0 (Team 1), 20 (Team 2) or -1 (nobody).
std::string pgnResult(int winner, bool humanColor);
// Today's date in the form of the Date tag.
std::string pgnToday();

// The seven standard tags, TimeControl when timed, and the moves from start in SAN. A start
// other than the standard position is named by startFen in a SetUp/FEN pair; a game from the
// standard position whose Team 1 was shown in black is written as Black moving first from the
// standard position. The movetext stops at a move that is not legal where it stands.
std::string pgnOfMoves(const FenPosition& start, const std::string& startFen,
                       const std::vector<Move>& moves, const GameRecordInfo& info);
// The same for the undo records of a game from the starting position.
std::string pgnOfRecords(const std::vector<MoveUndo*>& records, const GameRecordInfo& info);
