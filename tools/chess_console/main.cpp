// chess-console: drives the chess core from the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/execute.h"
#include "tools/chess_console/bench_command.h"
#include "tools/chess_console/commands.h"
#include "tools/chess_console/options.h"
#include "tools/chess_console/submit_command.h"

namespace {

// One row of the command table. The two needs flags are tested by main after parsing, so a run
// function that sets them may count on the value being there, save that a deep level lifts the
// need for a depth.
struct ConsoleCommand {
    const char* name;
    // Option names without their leading dashes, because parseOptions cuts the dashes off before
    // it looks here. Listing "nodes" has a second effect: parseOptions then accepts --level up to
    // HIGHEST_LEVEL instead of 3.
    std::vector<std::string> allowed;
    bool needsDepth;
    bool needsSquare;
    // Its result becomes the exit status of the process.
    int (*run)(const ConsoleOptions&);
    // printHelp indents the first line only, so a usage text with several lines carries the indent
    // of its later lines itself.
    const char* usage;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The order of the rows is the order in the help.
const std::vector<ConsoleCommand>& consoleCommands() {
    static const std::vector<ConsoleCommand> commands = {
        {"print", {"fen"}, false, false, runPrint, "print [--fen F]"},
        {"moves", {"fen", "level"}, false, false, runMoves, "moves [--fen F] [--level L]"},
        {"square-moves",
         {"fen", "square"},
         false,
         true,
         runSquareMoves,
         "square-moves [--fen F] --square E2"},
        {"eval", {"fen", "level"}, false, false, runEval, "eval [--fen F] [--level L]"},
        {"best",
         {"fen", "depth", "level", "nodes"},
         true,
         false,
         runBest,
         "best [--fen F] --depth D [--level L]\n"
         "  best [--fen F] --level 4|5 [--depth D] [--nodes N]"},
        {"hint", {"fen"}, false, false, runHint, "hint [--fen F]"},
        {"pgn",
         {"fen", "moves", "colour", "store", "mode", "annotate", "nodes"},
         false,
         false,
         runPgn,
         "pgn [--fen F] [--moves M1,M2,...] [--colour C] | pgn --store FILE --mode 2|3\n"
         "      [--annotate [--nodes N]]"},
        {"analyse", {"pgn", "nodes"}, false, false, runAnalyse, "analyse [--pgn FILE] [--nodes N]"},
        {"perft",
         {"fen", "depth", "all-promotions"},
         true,
         false,
         runPerft,
         "perft [--fen F] --depth D [--all-promotions]"},
        {"status",
         {"fen", "moves", "each", "batch"},
         false,
         false,
         runStatus,
         "status [--fen F] [--moves M1,M2,...] [--each] | status --batch"},
        {"selfplay",
         {"level", "seed", "max-plies"},
         false,
         false,
         runSelfplay,
         "selfplay [--level L] [--seed S] [--max-plies N]"},
        {"bench", {}, false, false, runBench, "bench"},
        {"match",
         {"level", "elo", "games", "first", "movetime", "opponent", "nodes"},
         false,
         false,
         runMatch,
         "match --level 4|5 [--elo E] [--games N] [--first I] [--movetime MS] [--opponent PATH]"},
        {"submit",
         {"service", "record", "account", "session"},
         false,
         false,
         runSubmit,
         "submit --service URL --record FILE [--account FILE] [--session ID]"},
    };
    return commands;
}

// The usage texts go through %s and are printed as they stand. The long text below is itself the
// format string, so a percent sign in it must be doubled, as in %%eval.
void printHelp() {
    std::printf("usage: chess-console COMMAND [OPTIONS]\n\ncommands:\n");
    for (const ConsoleCommand& command : consoleCommands()) std::printf("  %s\n", command.usage);
    std::printf(
        "\n"
        "  --fen F      position in FEN (default: the starting position); white is Team 1\n"
        "  --level L    evaluation level 1..3 (default 1); best also takes 4 (Expert) and\n"
        "               5 (Master), which search for their own time, or to --depth or --nodes\n"
        "  --nodes N    node bound of a level 4 or 5 search (repeatable, unlike time); with\n"
        "               analyse and pgn --annotate, of each position's search (default 200000)\n"
        "  --depth D    search or perft depth 0..8\n"
        "  --square S   square name A1..H8\n"
        "  --seed S     random seed (default: the current time)\n"
        "  --max-plies N  self-play ply limit (default 300)\n"
        "  --moves M    moves to play first, from-to as the undo records name them (G1F3,E1G1\n"
        "               castles); a fifth letter Q, R, B or N names a promotion\n"
        "  --all-promotions  perft counts every promotion piece, not only the queen\n"
        "  --each       status prints a line before the first move and after every move\n"
        "  --batch      status reads games from standard input, one a line, FEN;M1,M2,...\n"
        "               (no FEN: the starting position), and prints for each game one line\n"
        "               of what --each prints, separated by spaces\n"
        "  match: --elo E the opponent's UCI_Elo (default: full strength), --games N (default\n"
        "         40) from game number --first I (book line I/2, colours alternating),\n"
        "         --movetime MS per opponent move (default 100), --opponent PATH (default\n"
        "         /usr/games/stockfish)\n"
        "  --colour C   the colour Team 1 is shown in, white (default) or black; with black\n"
        "               the record has Black move first from the standard position\n"
        "  --store FILE   a store file (store.xml) whose saved game to print\n"
        "  --mode M     the saved game's mode: 2 two players, 3 against the computer\n"
        "  --annotate   pgn adds the engine's review: {[%%eval S]} after each move (White's\n"
        "               side, pawns or #N for a mate in N), ?! ? ?? on inaccuracies, mistakes\n"
        "               and blunders, \"better M\" with the engine's move\n"
        "  --pgn FILE   the game analyse reads (default, or -: standard input); it prints a\n"
        "               line per move: number and move, score after it (White's side), class\n"
        "               (inaccuracy, mistake, blunder or -) and the better move (or -), then\n"
        "               each side's accuracy (0 to 100, the mean of 100 e^(-loss / 0.15) over\n"
        "               its moves, the loss in expected score; - with no move) and counts\n"
        "  submit: sends a game's record (the JSON the leaderboard service takes) to the\n"
        "         service at --service URL (http://127.0.0.1:8787): signs in, or uses the\n"
        "         account kept in --account FILE (written at its first sign-in, never\n"
        "         printed), opens a ranked session for the record's level, colour and time\n"
        "         limit, or uses --session ID, submits the record and prints a line per\n"
        "         answer: what, the status and the service's reply (exit 0: counted)\n"
        "\n"
        "Moves print as: piece fromRow fromCol toRow toCol score.\n"
        "Errors print one line on standard error and exit with status 2.\n");
}

// Takes the message by value so it can be cleaned in place, and returns the exit status so that
// main can report and leave in one statement.
int usageError(std::string message) {
    // Messages quote the user's text: keep them on one line and free of control characters.
    for (char& ch : message) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there,
        // count as below 0x20 and turn into a question mark. Tabs and line breaks are replaced one
        // for one, so the length stays the same.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    }
    std::fprintf(stderr, "chess-console: %s (see chess-console --help)\n", message.c_str());
    return 2;
}

}  // namespace

// Finds the command's row, parses the rest of the words against it, checks what depends on several
// options together, then runs it. Checks on a single value belong in parseOptions; those on
// combinations shared by the table are here, before any command has printed anything.
int main(int argc, char** argv) {
    if (argc < 2) return usageError("missing command");
    // A std::string, so that the comparisons below compare text and not pointers.
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp();
        return 0;
    }
    for (const ConsoleCommand& command : consoleCommands()) {
        if (name != command.name) continue;
        // The check on argc above keeps argv + 2 from passing argv + argc. With argc 2 the range
        // is empty and the options keep their defaults.
        std::vector<std::string> arguments(argv + 2, argv + argc);
        ConsoleOptions options;
        std::string error;
        if (!parseOptions(arguments, command.allowed, &options, &error)) return usageError(error);
        // Without --level the level is 1, so a command that does not take the option is never deep
        // here unless that default changes.
        bool deep = isDeepLevel(options.level);
        // analyse and pgn --annotate search every position with a node bound of their own, so they
        // may take --nodes without a deep level.
        bool reviews = name == "analyse" || options.annotate;
        // Zero means not given, as the parser accepts nothing below 1. So best --level 2 --depth 3
        // --nodes 500 stops here, while best --level 4 --nodes 500 goes on.
        if (!deep && !reviews && options.nodes > 0) {
            return usageError("--nodes needs level 4 or 5");
        }
        // This also catches a match with no --level at all, since the default level is 1.
        if (!deep && name == "match") return usageError("match needs --level 4 or 5");
        // Depth 0 is a real value and passes; only the -1 default counts as missing. best --level
        // 4 may go without a depth, but perft takes no --level and so must have one.
        if (command.needsDepth && options.depth < 0 && !deep) return usageError("missing --depth");
        if (command.needsSquare && options.squareIndex < 0) return usageError("missing --square");
        // Done for every command and before it runs, with the rights of the --fen position or,
        // without one, those of the starting position.
        restoreCastlingRights(options.position.castling);
        return command.run(options);
    }
    // Reached only when no row matched, because a matching row returns from inside the loop.
    return usageError("unknown command \"" + name + "\"");
}
