// chess-console analyse: the deep engine's review of a game read as PGN, move by move.
#include "tools/chess_console/analyse_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "rules/review/game_analysis.h"
#include "rules/review/game_review.h"
#include "rules/review/review_pgn.h"
#include "tools/chess_console/commands.h"

namespace {

// Far above any game's PGN; a larger input is refused rather than read whole.
constexpr std::size_t kMaxPgnBytes = 4 << 20;

// Turns PGN text into the engine's review, either as one printed line per move with a summary for
// each side, or as an annotated PGN. Both entry points go through reviewPgn, which parses the
// text, refuses a game without moves and fills the game and review that the printing code reads.
// Printing starts only once the review is complete, so a failure leaves standard output empty,
// puts one line on standard error and gives exit status 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "chess-console: %s\n", message.c_str());
    return 2;
}

// Reads in 64 KiB chunks. The last chunk is usually short, which makes read() fail, so gcount() is
// tested too or the tail of the text would be lost. On oversize input it returns false with text
// already past the limit, and runAnalyse uses that size to choose its message.
bool readAll(std::istream& in, std::string* text) {
    text->clear();
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text->append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text->size() > kMaxPgnBytes) return false;
    }
    return !in.bad();
}

// A node count of zero or less means none was given, so the analysis module's own counted limits
// apply.
DeepLimits limitsOf(const ConsoleOptions& options) {
    if (options.nodes <= 0) return analysisCountedLimits();
    DeepLimits limits;
    limits.nodes = static_cast<uint64_t>(options.nodes);
    return limits;
}

// The game of the PGN text, reviewed to the end.
bool reviewPgn(const std::string& text, const ConsoleOptions& options, PgnGame* game,
               GameReview* review, std::string* error) {
    if (!readPgnGame(text, game, error)) return false;
    if (game->plan.moves.empty()) {
        *error = "the game has no moves to analyse";
        return false;
    }
    GameAnalysis analysis(game->plan, limitsOf(options));
    analysis.step();
    *review = reviewGame(game->plan, analysis.verdicts(), RankNames::Team1OnRank1);
    return true;
}

// A game that starts with Team 2 to move is shifted by one ply. With a start at move 10 and Team 2
// to move, index 0 gives ply 1 and "10... ", and index 1 gives ply 2 and "11. ".
std::string moveLabel(const PgnGame& game, std::size_t index) {
    int ply = static_cast<int>(index) + (game.plan.start.team == TEAM_1 ? 0 : 1);
    int number = game.plan.start.fullmoveNumber + ply / 2;
    return std::to_string(number) + (ply % 2 == 0 ? ". " : "... ");
}

void printSide(const char* name, const SideReview& side) {
    std::printf("%s accuracy ", name);
    // A negative accuracy means there is no figure for this side; a dash keeps the field filled.
    if (side.accuracy < 0) {
        std::printf("-");
    } else {
        std::printf("%.1f", side.accuracy);
    }
    std::printf(" inaccuracies %d mistakes %d blunders %d\n", side.inaccuracies, side.mistakes,
                side.blunders);
}

}  // namespace

int runAnalyse(const ConsoleOptions& options) {
    std::string text;
    bool read = false;
    std::string source = options.pgnFile.empty() ? "standard input" : options.pgnFile;
    if (options.pgnFile.empty() || options.pgnFile == "-") {
        read = readAll(std::cin, &text);
    } else {
        std::ifstream file(options.pgnFile, std::ios::binary);
        read = file && readAll(file, &text);
    }
    if (!read) {
        return fail(text.size() > kMaxPgnBytes ? source + " is larger than a game"
                                               : "cannot read " + source);
    }
    PgnGame game;
    GameReview review;
    std::string error;
    if (!reviewPgn(text, options, &game, &review, &error)) return fail(error);
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        const MoveReview& move = review.moves[i];
        bool classed = move.moveClass != MoveClass::None;
        // The last two fields are dashes for an unclassed move, and a better move is shown only
        // beside a class, so each line keeps the same fields for a reader that splits it.
        std::printf("%s%s %s %s %s\n", moveLabel(game, i).c_str(), move.san.c_str(),
                    scoreText(move.scoreAfter).c_str(),
                    classed ? moveClassName(move.moveClass) : "-",
                    classed && move.hasBetterMove ? move.betterSan.c_str() : "-");
    }
    printSide("White", review.team1);
    printSide("Black", review.team2);
    return 0;
}

// Without annotate the text passes through byte for byte and is never parsed. With it, the PGN is
// written anew from the parsed tags and result and the review's own move texts.
int printPgnText(const std::string& pgn, const ConsoleOptions& options) {
    if (!options.annotate) {
        std::fputs(pgn.c_str(), stdout);
        return 0;
    }
    PgnGame game;
    GameReview review;
    std::string error;
    if (!reviewPgn(pgn, options, &game, &review, &error)) return fail(error);
    std::vector<std::string> san;
    for (const MoveReview& move : review.moves) san.push_back(move.san);
    // The numbering has to know who moves first, since a game set up from a position may begin
    // with Team 2.
    bool blackMovesFirst = game.plan.start.team == TEAM_2;
    std::fputs(
        writePgn(game.tags, san, blackMovesFirst, game.result, pgnNotesOfReview(review, true))
            .c_str(),
        stdout);
    return 0;
}
