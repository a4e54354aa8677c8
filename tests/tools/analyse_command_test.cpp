// chess-console analyse and pgn --annotate, run as other programs run them: a line per move,
// each side's accuracy, the review in standard PGN notes, and a clear refusal of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

struct ConsoleRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// arguments go through the shell as written; input, when given, is the standard input.
ConsoleRun runConsole(const std::string& arguments, const std::string& input = "") {
    const char* bin = std::getenv("PASSANT_BIN");
    EXPECT_NE(bin, nullptr) << "PASSANT_BIN is not set";
    testsupport::TempFolder folder("analyse-test");
    std::string in = folder.path() + "/in.pgn", err = folder.path() + "/err";
    std::ofstream(in) << input;
    testsupport::CommandRun run =
        testsupport::runCommand(std::string("'") + (bin ? bin : ".") + "/chess-console' " +
                                arguments + " <'" + in + "' 2>'" + err + "'");
    return {run.status, run.out, readFile(err)};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

const char* const kScholarsMate = "[Event \"x\"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n";

}  // namespace

TEST(AnalyseCommand, PrintsEachMoveAndEachSidesAccuracy) {
    testsupport::TempFolder folder("analyse-test");
    std::string file = folder.path() + "/game.pgn";
    std::ofstream(file) << kScholarsMate;
    ConsoleRun fromInput = runConsole("analyse", kScholarsMate);
    ConsoleRun fromFile = runConsole("analyse --pgn '" + file + "'");
    ASSERT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromFile.out, fromInput.out);
    EXPECT_EQ(fromFile.err, "");
    std::vector<std::string> printed = lines(fromInput.out);
    ASSERT_EQ(printed.size(), 9u) << fromInput.out;
    EXPECT_EQ(printed[0].rfind("1. e4 ", 0), 0u) << printed[0];
    EXPECT_EQ(printed[1].rfind("1... e5 ", 0), 0u) << printed[1];
    // Black's knight lets the queen mate: White mates in one, and g6, Qe7 or Qf6 held.
    std::istringstream blunder(printed[5]);
    std::string number, move, score, moveClass, better;
    blunder >> number >> move >> score >> moveClass >> better;
    EXPECT_EQ(number + " " + move + " " + score + " " + moveClass, "3... Nf6 #1 blunder");
    EXPECT_TRUE(better == "g6" || better == "Qe7" || better == "Qf6") << better;
    EXPECT_EQ(printed[6], "4. Qxf7# #0 - -");
    EXPECT_EQ(printed[7].rfind("White accuracy ", 0), 0u) << printed[7];
    EXPECT_NE(printed[8].find(" blunders 1"), std::string::npos) << printed[8];
    // The same game each time: the searches are bounded by nodes.
    EXPECT_EQ(runConsole("analyse", kScholarsMate).out, fromInput.out);
}

TEST(AnalyseCommand, RefusesBadInputWithOneLineAndStatusTwo) {
    struct Case {
        const char* name;
        std::string arguments;
        std::string input;
        const char* says;
    };
    std::string endless;
    for (int i = 1; i <= 751; ++i) endless += std::to_string(i) + ". Nf3 Nf6 " + "Ng1 Ng8 ";
    for (const Case& c : {
             Case{"no file", "analyse --pgn /nonexistent/game.pgn", "", "cannot read"},
             Case{"a folder", "analyse --pgn /", "", "cannot read"},
             Case{"not PGN", "analyse", "1. e4 {never ends", "invalid PGN"},
             Case{"illegal move", "analyse", "1. e4 e5 2. Ke3 *", "Ke3"},
             Case{"no moves", "analyse", "[Event \"x\"]\n\n*\n", "no moves"},
             Case{"nothing", "analyse", "", "no moves"},
             Case{"bad FEN", "analyse", "[FEN \"8/8/8 w - -\"]\n\n1. e4 *", "FEN"},
             Case{"mated before it", "analyse", "1. f3 e5 2. g4 Qh4# 3. a3 *", "a3"},
             Case{"too long", "analyse", endless + "*", "more than 3000 half-moves"},
             Case{"empty file name", "analyse --pgn ''", "", "pgn must name a file"},
             Case{"nodes out of range", "analyse --nodes 0", kScholarsMate, "nodes must be"},
             Case{"unknown option", "analyse --depth 3", kScholarsMate, "unknown option"},
         }) {
        SCOPED_TRACE(c.name);
        ConsoleRun run = runConsole(c.arguments, c.input);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("chess-console: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    }
}

TEST(AnalyseCommand, PgnAnnotatesOnlyWhenAsked) {
    const std::string moves = "--moves E2E4,E7E5,F1C4,B8C6,D1H5,G8F6,H5F7";
    ConsoleRun plain = runConsole("pgn " + moves);
    ConsoleRun annotated = runConsole("pgn " + moves + " --annotate");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(annotated.status, 0) << annotated.err;
    EXPECT_EQ(plain.out.find('{'), std::string::npos) << plain.out;
    std::string flat = annotated.out;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_NE(flat.find("1. e4 {[%eval "), std::string::npos) << annotated.out;
    EXPECT_NE(flat.find("3... Nf6?? {[%eval #1] better "), std::string::npos) << annotated.out;
    EXPECT_NE(flat.find("4. Qxf7# *"), std::string::npos) << annotated.out;
    // The tags stand as they were.
    EXPECT_EQ(annotated.out.substr(0, annotated.out.find("\n\n")),
              plain.out.substr(0, plain.out.find("\n\n")));
    // Read back, the annotated game is the same game.
    EXPECT_EQ(runConsole("analyse", annotated.out).out, runConsole("analyse", plain.out).out);
    ConsoleRun empty = runConsole("pgn --annotate");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("no moves"), std::string::npos) << empty.err;
}
