// chess-console pgn: a game as the play screens export it, from moves or from a saved game.
#include <cstdio>
#include <filesystem>
#include <string>

#include "rules/san.h"
#include "state/game_data.h"
#include "state/game_pgn.h"
#include "tools/chess_console/analyse_command.h"
#include "tools/chess_console/commands.h"
#include "tools/chess_console/private_store.h"

namespace {

// Returns the exit status for errors, so callers can report and leave at once.
int fail(const std::string& message) {
    std::fprintf(stderr, "chess-console: %s\n", message.c_str());
    return 2;
}

// The saved game of one mode in a store file, read from a copy so the file is never changed.
int printSavedGame(const std::string& file, int mode, const ConsoleOptions& options) {
    // Must come before the first GameData call, as its constructor points the data folder setting
    // at the new folder. Being a local, it is removed on every return, after the game state has
    // been destroyed below.
    PrivateStoreFolder storeFolder;
    // Going on without a folder would leave the path empty and aim the copy at store.xml in the
    // current directory.
    if (!storeFolder.ready()) return fail("cannot make a temporary folder");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return fail("cannot read " + file);
    // The copy gets this name whatever the given file is called.
    std::filesystem::copy_file(file, std::filesystem::path(storeFolder.path()) / "store.xml",
                               error);
    if (error) return fail("cannot read " + file);

    GameData* game = GameData::getInstance();
    game->setGameMode(mode);
    game->init();
    // Failures from here on are collected instead of returned, so that every path reaches
    // DeleteThis.
    std::string problem, pgn;
    if (!game->checkGameSaved()) {
        problem = "no saved game of mode " + std::to_string(mode) + " in " + file;
    } else {
        std::string fault = game->savedGameFault();
        if (!fault.empty()) problem = "the saved game cannot be read: " + fault;
    }
    if (problem.empty()) {
        // Loaded only once a save is known to exist and to have no fault. The PGN text is finished
        // while the game state still exists.
        game->loadGame();
        GameRecordInfo info;
        info.gameMode = mode;
        info.level = game->getLevel();
        info.humanColor = game->getHumanColor();
        info.timeLimitMinutes = game->getTimeLimit();
        pgn = pgnOfRecords(game->getVectorMoveUndo(), info);
    }
    // Has to run while storeFolder exists, because destroying the game state writes to the store.
    GameData::DeleteThis();
    return problem.empty() ? printPgnText(pgn, options) : fail(problem);
}

}  // namespace

int runPgn(const ConsoleOptions& options) {
    // Either option alone selects the saved-game form, so that giving just one is reported and not
    // ignored.
    if (!options.storeFile.empty() || options.mode != -1) {
        if (options.storeFile.empty() || options.mode == -1) {
            return fail("pgn needs both --store and --mode (see chess-console --help)");
        }
        // Told by comparison with the defaults, so an explicit --colour white passes together with
        // --store.
        if (!options.moves.empty() || !options.fenText.empty() || !options.team1White) {
            return fail("pgn takes either --store or --moves (see chess-console --help)");
        }
        return printSavedGame(options.storeFile, options.mode, options);
    }
    const FenPosition& p = options.position;
    if (!options.team1White && !options.fenText.empty()) {
        return fail("pgn takes --colour black only from the standard position");
    }
    const FenPosition& start = p;
    std::vector<Move> moves;
    // A working copy that moves forward, since pgnOfMoves needs the position before the first
    // move.
    Position position = p;
    std::string problem;
    for (std::size_t i = 0; i < options.moves.size() && problem.empty(); ++i) {
        Move played{};
        // Each name is read against the position the earlier moves have led to, so playMove below
        // must run before the next round. A bad second name is reported as move 2.
        if (!fromCoordinates(position, options.moves[i], &played)) {
            problem = "move " + std::to_string(i + 1) + " \"" + options.moves[i] +
                      "\" is not a legal move in the records' from-to form";
            break;
        }
        moves.push_back(played);
        playMove(&position, played);
    }
    if (!problem.empty()) return fail(problem);
    GameRecordInfo info;
    info.humanColor = options.team1White;
    return printPgnText(pgnOfMoves(start, options.fenText, moves, info), options);
}
