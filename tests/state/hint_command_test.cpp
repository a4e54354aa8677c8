// chess-console hint: the game state's hint, answered like best at the depth the pieces call for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/data_folder.h"

namespace {

using ConsoleRun = testsupport::CommandRun;

// The environment text is placed in front of the command as NAME=value assignments and may be
// empty. Without PASSANT_BIN the console is looked for in the current directory.
ConsoleRun runConsole(const std::string& environment, const std::string& arguments) {
    const char* bin = std::getenv("PASSANT_BIN");
    return testsupport::runCommand(environment + " '" + (bin ? bin : ".") + "/chess-console' " +
                                   arguments + " 2>/dev/null");
}

TEST(HintCommandTest, AnswersLikeBestAtTheDepthOfThePieceCount) {
    struct Case {
        const char* fen;
        int depth;
        int otherDepth;  // a depth that answers otherwise here, 0 when none is known
    };
    // The expected depth grows as the board empties: 32 and 22 men give 2, 9 and 10 men give 3,
    // and 7 men give 4.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2, 3},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", 2, 0},
        {"r3k2r/pppq1ppp/2n5/8/8/2N5/PPPQ1PPP/R3K2R w KQkq - 0 1", 2, 0},
        {"4k3/6r1/5R2/4P3/1P2b3/2P5/4K3/1N6 w - - 0 1", 3, 2},
        {"r1bk4/p7/n3p3/2p5/3P4/4P3/2K5/8 b - - 0 1", 3, 0},
        {"8/4k2N/8/2p5/5P1R/8/1P6/5K2 w - - 0 1", 4, 3},
    };
    testsupport::DataFolder sandbox{"passant-store"};
    const std::string environment = "PASSANT_DATA_DIR='" + sandbox.path() + "'";
    for (const Case& c : cases) {
        std::string fen = std::string("--fen '") + c.fen + "'";
        ConsoleRun hint = runConsole(environment, "hint " + fen);
        ConsoleRun best = runConsole(
            environment, "best --level 3 --depth " + std::to_string(c.depth) + " " + fen);
        EXPECT_EQ(0, hint.status) << c.fen;
        EXPECT_EQ(best.out, hint.out) << c.fen;
        // A move contains a space, so two runs that both printed nothing or "none" cannot pass
        // merely by being equal.
        EXPECT_NE(std::string::npos, hint.out.find(' ')) << c.fen << ": " << hint.out;
        // Where another depth is known to answer differently, this proves that the match above
        // depends on the depth and is no coincidence.
        if (c.otherDepth > 0) {
            std::string other = " --depth " + std::to_string(c.otherDepth) + " ";
            EXPECT_NE(runConsole(environment, "best --level 3" + other + fen).out, hint.out)
                << c.fen;
        }
    }
    // The console keeps away from the player's store.
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.path()));
}

TEST(HintCommandTest, NoMoveAndBadInput) {
    // Stalemate here and checkmate in the next line: both leave Black without a move. The second
    // position also omits the two move counters.
    EXPECT_EQ("none\n", runConsole("", "hint --fen '7k/5Q2/8/8/8/8/8/K7 b - - 0 1'").out);
    EXPECT_EQ("none\n", runConsole("", "hint --fen '7k/6Q1/6K1/8/8/8/8/8 b - -'").out);
    EXPECT_EQ(2, runConsole("", "hint --fen 'not a position'").status);
    // hint picks its own depth, so passing one is a usage error.
    EXPECT_EQ(2, runConsole("", "hint --depth 3").status);
}

}  // namespace
