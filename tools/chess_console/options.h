// Command-line options of chess-console, read and checked before any command runs.
#pragma once

#include <string>
#include <vector>

#include "rules/fen.h"

struct ConsoleOptions {
    FenPosition position = startingPosition();
    int level = 1;
    int depth = -1;        // -1 when not given
    int squareIndex = -1;  // -1 when not given
    long seed = 0;
    bool seedGiven = false;
    int maxPlies = 300;
    // From-to names of moves to play from the position ("G1F3"), with an optional
    // promotion letter ("E7E8N").
    std::vector<std::string> moves;
    bool allPromotions = false;  // --all-promotions, a switch without a value
    bool each = false;           // --each: status after every move, a switch too
    bool batch = false;          // --batch: status of the games on standard input, a switch
    bool annotate = false;       // --annotate: pgn carries the engine's review, a switch
    std::string pgnFile;         // --pgn: the file analyse reads; empty or "-": standard input
    long nodes = 0;              // 0 when not given: the deep levels' own time bound
    // match
    int elo = 0;  // 0: the opponent at full strength
    int games = 40;
    int first = 0;
    int movetime = 100;
    std::string opponent = "/usr/games/stockfish";
    std::string fenText;     // as given, empty when not
    std::string storeFile;   // empty when not given
    int mode = -1;           // game mode 2 or 3, -1 when not given
    bool team1White = true;  // the colour Team 1 is shown in
    // submit
    std::string service;      // the leaderboard service's address
    std::string recordFile;   // a record as the service takes it
    std::string accountFile;  // where the account's token is kept; empty: a new one each run
    std::string session;      // an open session to submit to; empty: a new one
};

// Reads "--name value" pairs and the switches --all-promotions, --each, --batch and --annotate;
// only the
// names in allowed are accepted.
// Returns false with a one-line reason in error.
bool parseOptions(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& allowed, ConsoleOptions* options,
                  std::string* error);

// "G1F3,E7E8N": from-to square names, an optional promotion letter; empty for no moves.
bool parseMoveList(const std::string& text, std::vector<std::string>* moves);
