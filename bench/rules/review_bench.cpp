// The engine's review measured: `review_bench games DIR` writes the fixed games of mixed
// strength that tools/review-bench.sh compares with Stockfish (seeded, so the same files each
// time); `review_bench time FILE [RUNS]` times the review of a PGN game on a worker thread, as the
// desktop runs it, per-position bound by time and by nodes, and prints the medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/draws.h"
#include "rules/execute.h"
#include "rules/pgn.h"
#include "rules/review/analysis_worker.h"
#include "rules/review/game_analysis.h"
#include "rules/review/review_pgn.h"
#include "rules/san.h"
#include "rules/search.h"

namespace {

// Writes seeded games as PGN files or times the review of one PGN game, as the mode word in main
// selects. For the games, play asks chooseMove for one move at a time and carries the board, the
// previous move, the quiet count and the position history forward in a Game. Castling rights are
// not in the Game: they are global state that play resets before and after each game, so games
// must be played one after another. For the timing, timeReview reads the game once and gives its
// plan to a fresh worker for each run.
constexpr int kRandomMover = 0;
// Counts half-moves, so 80 for each side. A game that gets through all of them keeps the result
// "*", which in PGN means no result.
constexpr int kMaxPlies = 160;

const char* playerName(int player) {
    // Indexed by player number, so the order must match the levels and player must be 0 to 5.
    static const char* const names[] = {"Random mover", "Easy",   "Normal",
                                        "Hard",         "Expert", "Master"};
    return names[player];
}

struct Pairing {
    const char* file;
    int white;  // kRandomMover or a level 1..5
    int black;
    // Seeds both generators in play and is also written as the PGN Round tag.
    unsigned seed;
};

// {"easy-random", 1, 0, 4} gives White to level 1 and Black to the random mover, with seed 4.
// Changing a seed or a player changes the game that is written.
const Pairing kPairings[] = {
    {"random-random-1", 0, 0, 1}, {"random-random-2", 0, 0, 2}, {"random-easy", 0, 1, 3},
    {"easy-random", 1, 0, 4},     {"easy-normal", 1, 2, 5},     {"normal-hard", 2, 3, 6},
    {"hard-normal", 3, 2, 7},     {"hard-expert", 3, 4, 8},     {"expert-hard", 4, 3, 9},
    {"expert-master", 4, 5, 10},  {"master-expert", 5, 4, 11},  {"master-master", 5, 5, 12},
};

// Starts at the initial position. Between plies, played holds one entry more than moves, and its
// last entry is the position on the board.
struct Game {
    Board board = startingPosition().board;
    int team = TEAM_1;
    Move previous = startingPosition().previousMove;
    // Half-moves since the last one that resets the fifty-move count.
    int quiet = 0;
    // Search keys of the positions already left; while a move is being chosen, the current
    // position is not among them.
    std::vector<uint64_t> keys;
    std::vector<PlayedPosition> played;
    std::vector<Move> moves;
};

// The side to move must have a legal move, or the random mover would take a remainder by zero;
// play checks the game status first.
Move chooseMove(const Game& game, int player, std::mt19937& random) {
    if (player == kRandomMover) {
        std::vector<Move> legal = legalMovesOf(&game.board, game.team, &game.previous);
        // The standard fixes the output of mt19937, so a plain remainder gives the same pick with
        // every standard library, which a std::uniform_int_distribution would not promise. With 20
        // legal moves, a draw of 45 picks index 5.
        return legal[random() % legal.size()];
    }
    if (!isDeepLevel(player)) {
        int depth = searchDepthUsed(searchDepthOfLevel(player), &game.board);
        Move* move = bestMove(&game.board, game.team, &game.previous, depth, player);
        // Copied out before destroyMove ends the life of the returned move.
        Move chosen = *move;
        destroyMove(move);
        return chosen;
    }
    DeepRoot root;
    root.board = game.board;
    root.team = game.team;
    // The rights come from the global state, which at this point belongs to the position on
    // game.board.
    root.castling = saveCastlingRights();
    root.previousMove = game.previous;
    root.quietHalfMoves = game.quiet;
    root.earlierKeys = game.keys;
    return deepBestMove(root, deepCountedLimits(player)).move;
}

std::string play(const Pairing& pairing) {
    std::mt19937 random(pairing.seed);
    // This generator is global and separate from the mt19937 above, so it is seeded again here;
    // otherwise its state would carry over from the game before.
    do_srand48(static_cast<long>(pairing.seed));
    // Has to come before the first position key, which includes the saved castling rights.
    resetCastlingRights();
    Game game;
    game.played.push_back(
        {positionKeyOf(&game.board, game.team, saveCastlingRights(), &game.previous), 0});
    std::string result = "*";
    for (int ply = 0; ply < kMaxPlies; ++ply) {
        GameStatus status = gameStatus(&game.board, game.team, &game.previous, game.played);
        if (status != GameStatus::PLAYING) {
            // On checkmate the side to move has lost, so TEAM_1 to move gives "0-1". Every other
            // way the game can end counts as a draw.
            result = status != GameStatus::CHECKMATE ? "1/2-1/2"
                     : game.team == TEAM_1           ? "0-1"
                                                     : "1-0";
            break;
        }
        Move move = chooseMove(game, game.team == TEAM_1 ? pairing.white : pairing.black, random);
        // executeMove changes game.board in place, while playedPositionAfter needs the board from
        // both before and after the move.
        Board before = game.board;
        // Castling takes nothing, so -1 is used instead of reading its target square.
        int8_t captured = isCastlingMove(&move) ? -1 : getPieceAt(&before, move.toRow, move.toCol);
        // Must run before the new position is added to played, while back() is still the position
        // being left.
        game.keys.push_back(deepPositionKey(game.played.back().key));
        executeMove(&game.board, &move, &game.previous);
        // A count of 7 becomes 8 after a quiet knight move and 0 after a capture.
        game.quiet = resetsFiftyMoveCount(move.piece, captured) ? 0 : game.quiet + 1;
        // Switched before the position is recorded, because the entry is made for the side that
        // moves next.
        game.team = opponentOf(game.team);
        game.played.push_back(playedPositionAfter(game.played.back(), &before, &game.board,
                                                  game.team, saveCastlingRights(), &move));
        // Updated last: executeMove above still needs the opponent's move that came before this
        // one.
        game.previous = move;
        game.moves.push_back(move);
    }
    std::vector<std::string> san;
    sanOfMoves(startingPosition(), game.moves, RankNames::Team1OnRank1, &san);
    resetCastlingRights();
    return writePgn({{"Event", "Passant review benchmark"},
                     {"Site", "?"},
                     {"Date", "????.??.??"},
                     {"Round", std::to_string(pairing.seed)},
                     {"White", playerName(pairing.white)},
                     {"Black", playerName(pairing.black)},
                     {"Result", result}},
                    san, false, result);
}

int writeGames(const std::string& folder) {
    for (const Pairing& pairing : kPairings) {
        std::string path = folder + "/" + pairing.file + ".pgn";
        // The temporary stream is closed at the end of this statement, so the file is written out
        // before its path is printed.
        std::ofstream(path) << play(pairing);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper middle
// value: 1, 2, 3, 4 gives index 2, so 3. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int timeReview(const std::string& file, int runs) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    PgnGame game;
    std::string error;
    if (!readPgnGame(text.str(), &game, &error)) {
        std::fprintf(stderr, "review_bench: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    std::printf("%s: %zu moves, %zu positions\n", file.c_str(), game.plan.moves.size(),
                game.plan.positions.size());
    struct Way {
        const char* name;
        DeepLimits limits;
    };
    for (const Way& way : {Way{"timed (the desktop)", analysisTimedLimits()},
                           Way{"counted (headless, console)", analysisCountedLimits()}}) {
        std::vector<double> seconds;
        for (int run = 0; run < runs; ++run) {
            auto start = std::chrono::steady_clock::now();
            // Built anew for each run, so no run starts from the results of another. Construction
            // is inside the measured time; destruction comes after the clock has been read.
            AnalysisWorker worker(std::make_unique<GameAnalysis>(game.plan, way.limits));
            worker.take();
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%-28s median %.1f s, runs", way.name, median(seconds));
        // Printed in the order they were run, since median sorted only a copy.
        for (double s : seconds) std::printf(" %.1f", s);
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "games" && argc == 3) return writeGames(argv[2]);
    if (mode == "time" && (argc == 3 || argc == 4)) {
        // atoi gives 0 for text that is not a number, so such an argument is refused by the range
        // check below.
        int runs = argc == 4 ? std::atoi(argv[3]) : 5;
        if (runs < 1 || runs > 100) {
            std::fprintf(stderr, "review_bench: runs must be 1 to 100\n");
            return 2;
        }
        return timeReview(argv[2], runs);
    }
    std::fprintf(stderr, "usage: review_bench games DIR | review_bench time FILE [RUNS]\n");
    return 2;
}
