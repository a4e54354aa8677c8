// Runs the real chess-console binary and checks what other programs rely on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

// Being an aggregate with a base, it can be filled in one braced list: the finished run first,
// then the error text.
struct ConsoleRun : testsupport::CommandRun {
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// arguments are passed through the shell as written.
ConsoleRun runConsole(const std::string& arguments) {
    // EXPECT is used here because gtest's ASSERT macros need a function that returns void. With
    // the variable unset the run goes on with "." as the folder, and the test is already marked as
    // failed.
    const char* bin = std::getenv("PASSANT_BIN");
    EXPECT_NE(bin, nullptr) << "PASSANT_BIN is not set";
    char errPath[] = "/tmp/chess-console-test-XXXXXX";
    // mkstemp writes the unique name into errPath, hence an array and not a literal. The
    // descriptor is closed at once because the shell opens the file again by its name.
    int fd = mkstemp(errPath);
    EXPECT_GE(fd, 0);
    close(fd);
    std::string command =
        std::string("'") + (bin ? bin : ".") + "/chess-console' " + arguments + " 2>" + errPath;
    // The members of a braced list are evaluated from left to right, so the command has ended
    // before its error file is read. Swapping them or using a call with two arguments would lose
    // that order.
    ConsoleRun run{testsupport::runCommand(command), readFile(errPath)};
    unlink(errPath);
    return run;
}

// A last line without a newline still counts, an empty line gives an empty string, and an empty
// text gives no lines at all.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

}  // namespace

// The first five integers are the piece, its from row and column, and its to row and column: "3 0
// 1 2 2" is the knight from B1 to C3. The start position has 20 legal moves; a stalemated side
// gets empty output.
TEST(ChessConsole, MovesOneLineOfSixIntegersEach) {
    ConsoleRun run = runConsole("moves");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> moves = lines(run.out);
    ASSERT_EQ(moves.size(), 20u);
    EXPECT_EQ(moves.front(), "3 0 1 2 2 0");
    EXPECT_EQ(moves.back(), "1 1 7 3 7 8");
    EXPECT_EQ(runConsole("moves --fen '7k/5Q2/6K1/8/8/8/8/8 b - -'").out, "");

    ConsoleRun team2 = runConsole(
        "moves --fen 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1' --level 3");
    ASSERT_EQ(team2.status, 0) << team2.err;
    // Only the piece and the squares are fixed here, the Team 2 pawn from A7 to A6. The sixth
    // number is left open.
    EXPECT_EQ(team2.out.compare(0, 10, "21 6 0 5 0"), 0) << team2.out;
}

// A square without a piece, such as E4 at the start, prints nothing, and its name may be in lower
// case. The eval figure for an extra Team 1 rook is positive although Team 2 is to move.
TEST(ChessConsole, SquareMovesEvalBestAndPrint) {
    EXPECT_EQ(runConsole("square-moves --square B1").out, "3 0 1 2 2 1\n3 0 1 2 0 1\n");
    EXPECT_EQ(runConsole("square-moves --square e4").out, "");
    EXPECT_EQ(runConsole("eval --level 2").out, "0\n");
    EXPECT_EQ(runConsole("eval --fen 'R3k3/8/8/8/8/8/8/4K3 b - -'").out, "1516\n");
    EXPECT_EQ(runConsole("best --depth 1 --fen '7k/5Q2/6K1/8/8/8/8/8 b - -'").out, "none\n");
    ConsoleRun mate = runConsole("best --depth 1 --fen '6k1/5ppp/8/8/8/8/8/R5K1 w - -'");
    // The compared prefix ends in a space, so the target column is exactly 0: the rook goes from
    // A1 to A8. The score after it is not checked.
    EXPECT_EQ(mate.out.compare(0, 10, "2 0 0 7 0 "), 0) << mate.out;
    ConsoleRun print = runConsole("print");
    ASSERT_EQ(lines(print.out).size(), 10u);
    EXPECT_EQ(lines(print.out).front(), "8|2R|2N|2B|2Q|2K|2B|2N|2R|");
}

// Levels 4 and 5: the move that level would play, in the same line of six integers; a node
// bound repeats exactly, and without one the level's own time bounds the search.
TEST(ChessConsole, BestAtTheDeepLevels) {
    const char* mateIn1 = "best --fen '6k1/5ppp/8/8/8/8/8/R5K1 w - -' --level ";
    for (const char* level : {"4", "5"}) {
        ConsoleRun mate = runConsole(std::string(mateIn1) + level);
        ASSERT_EQ(mate.status, 0) << mate.err;
        EXPECT_EQ(mate.out, "2 0 0 7 0 31999\n") << level;
        ConsoleRun none =
            runConsole(std::string("best --fen '7k/5Q2/6K1/8/8/8/8/8 b - -' --level ") + level);
        EXPECT_EQ(none.out, "none\n");
    }
    // Two runs with the same node bound must agree in the whole line, score included. Without that
    // bound the clock could end the search at different points.
    ConsoleRun counted = runConsole("best --level 5 --nodes 20000");
    ConsoleRun again = runConsole("best --level 5 --nodes 20000");
    ASSERT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, again.out);
    ASSERT_EQ(lines(counted.out).size(), 1u);
    // Extraction stops at the first text that is not an integer, so a word in the line would leave
    // the count short of 6.
    std::istringstream fields(counted.out);
    int value = 0, count = 0;
    while (fields >> value) ++count;
    EXPECT_EQ(count, 6) << counted.out;
    ConsoleRun timed = runConsole("best --level 4 --depth 3");
    EXPECT_EQ(lines(timed.out).size(), 1u) << timed.err;
}

// Each figure is the number of leaf positions at the given depth; depth 0 counts the position
// itself, hence 1. One position is run both ways: 54007 without --all-promotions and 62379 with
// it, where a pawn reaching the last rank counts once for each piece it can become.
TEST(ChessConsole, PerftFigures) {
    struct Case {
        const char* arguments;
        const char* leaves;
    };
    const Case cases[] = {
        {"perft --depth 0", "1\n"},
        {"perft --depth 4", "197281\n"},
        {"perft --depth 3 --fen 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -'",
         "97862\n"},
        {"perft --depth 4 --fen '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -'", "43238\n"},
        {"perft --depth 3 --fen 'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8'",
         "54007\n"},
        {"perft --all-promotions --depth 3 --fen "
         "'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8'",
         "62379\n"},
        {"perft --depth 2 --all-promotions --fen "
         "'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1'",
         "264\n"},
    };
    for (const Case& c : cases) {
        ConsoleRun run = runConsole(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, c.leaves) << c.arguments;
    }
}

// Repetition needs the third occurrence: the start position counts once, returns after four knight
// moves and again after eight, so seven moves are still "playing". The fifty-move rule falls at a
// clock of 100: from 98, A1B1 makes 99 and A2A3 makes 100, while the capture A1A2 sets it back to
// 0.
TEST(ChessConsole, StatusAfterTheMoves) {
    struct Case {
        const char* arguments;
        const char* status;
    };
    const Case cases[] = {
        {"status", "playing\n"},
        {"status --moves G1F3,G8F6,F3G1,F6G8,A2A3,A7A6,G1F3,G8F6,F3G1,F6G8,G1F3,G8F6", "playing\n"},
        {"status --moves G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1", "playing\n"},
        {"status --moves g1f3,g8f6,f3g1,f6g8,g1f3,g8f6,f3g1,f6g8", "repetition\n"},
        {"status --moves F2F3,E7E5,G2G4,D8H4", "checkmate\n"},
        {"status --fen '7k/5Q2/6K1/8/8/8/8/8 b - -'", "stalemate\n"},
        {"status --fen '4k3/8/8/8/8/8/r7/R3K3 w - - 98 60' --moves A1B1", "playing\n"},
        {"status --fen '4k3/8/8/8/8/8/r7/R3K3 w - - 98 60' --moves A1B1,A2A3", "fifty-move\n"},
        {"status --fen '4k3/8/8/8/8/8/r7/R3K3 w - - 98 60' --moves A1A2,E8E7", "playing\n"},
        {"status --fen '4k3/8/8/8/8/8/r7/3BK3 w - - 0 1' --moves D1E2,A2E2,E1E2", "insufficient\n"},
        {"status --fen '8/4P1k1/8/8/8/8/8/4K3 w - - 0 1' --moves E7E8N", "insufficient\n"},
        {"status --fen 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1' --moves E1G1,E8C8", "playing\n"},
        {"status --fen '4k3/P7/8/8/8/8/8/4K3 w - - 0 1' --moves A7A8R", "playing\n"},
        // One line before the first move and one after every move.
        {"status --each", "playing\n"},
        {"status --fen '4k3/8/8/8/8/8/r7/R3K3 w - - 97 60' --moves A1B1,A2A3,B1B2 --each",
         "playing\nplaying\nplaying\nfifty-move\n"},
    };
    for (const Case& c : cases) {
        ConsoleRun run = runConsole(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, c.status) << c.arguments;
    }
}

// Each input line is a FEN, a semicolon and the moves; an empty FEN stands for the standard start.
// One unreadable game must not stop the ones after it, though it does turn the exit status into 2.
TEST(ChessConsole, StatusOfAGameALineFromStandardInput) {
    testsupport::TempFolder folder("chess-console-batch");
    std::string file = folder.path() + "/games.txt";
    {
        // The inner block closes the stream, so the whole file is on disk before the program reads
        // it.
        std::ofstream out(file);
        out << ";G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1,F6G8\n"
               "4k3/8/8/8/8/8/8/4K3 w - - 0 1;\n"
               ";E2E5\n"
               "xx;E2E4\n"
               "4k3/8/8/8/8/8/r7/R3K3 w - - 99 60;A1B1,E8E7\n"
               "no games here\n"
               ";E2E4,E7E5\r\n"
               ";E2E4";  // the last line may lack its end
    }
    ConsoleRun run = runConsole("status --batch <'" + file + "'");
    EXPECT_EQ(run.status, 2);
    // Output line n belongs to input line n, with one status before the first move and one after
    // each move. A game that fails midway keeps the statuses reached so far: game 3 still shows
    // "playing" for its start, and game 5 shows "fifty-move" because A1B1 takes its clock from 99
    // to 100. Games that cannot be read leave an empty line, which keeps the numbering.
    EXPECT_EQ(run.out,
              "playing playing playing playing playing playing playing playing repetition\n"
              "insufficient\n"
              "playing\n"
              "\n"
              "playing fifty-move\n"
              "\n"
              "playing playing playing\n"
              "playing playing\n");
    // A line that cannot be read or played names its game; the others are answered.
    std::vector<std::string> message = lines(run.err);
    ASSERT_EQ(message.size(), 4u) << run.err;
    EXPECT_EQ(message[0], "chess-console: game 3: move 1, E2E5, is not legal");
    // Only the start is compared, which leaves the wording of the FEN error free.
    EXPECT_EQ(message[1].compare(0, 28, "chess-console: game 4: inval"), 0) << message[1];
    EXPECT_EQ(message[2], "chess-console: game 5: the game ended (fifty-move) before move 2, E8E7");
    EXPECT_EQ(message[3], "chess-console: game 6: no \";\" between the FEN and the moves");
}

// Lines are counted text: a NUL byte is a character of the line, never its end. E7E8 and a NUL
// was read as a promotion (to a king: the terminator's place in the list of piece letters).
TEST(ChessConsole, StatusBatchReadsEveryByteOfALine) {
    struct Case {
        std::string line;
        std::string status;
        std::string message;  // the start of the game's message; empty for none
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1;A7A8" + nul, "", "moves must be from-to names"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1;A7A8Q", "playing playing", ""},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1;A7A8" + nul + "Q", "", "moves must be from-to names"},
        {"4k3/P6" + nul + "/8/8/8/8/8/4K3 w - - 0 1;", "", "invalid FEN"},
        {";E2E4" + nul + ",E7E5", "", "moves must be from-to names"},
    };
    testsupport::TempFolder folder("chess-console-batch");
    std::string file = folder.path() + "/games.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (const Case& c : cases) out << c.line << "\n";
    }
    ConsoleRun run = runConsole("status --batch <'" + file + "'");
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> statuses = lines(run.out);
    std::vector<std::string> messages = lines(run.err);
    ASSERT_EQ(statuses.size(), std::size(cases)) << run.out;
    std::size_t message = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(statuses[i], cases[i].status);
        if (cases[i].message.empty()) continue;
        ASSERT_LT(message, messages.size()) << run.err;
        std::string prefix = "chess-console: game " + std::to_string(i + 1) + ": ";
        EXPECT_EQ(messages[message++].compare(0, prefix.size() + cases[i].message.size(),
                                              prefix + cases[i].message),
                  0)
            << run.err;
    }
    EXPECT_EQ(message, messages.size()) << run.err;
}

// The limit is inclusive: ply 4 is played and ply 5 is not. Odd plies belong to Team 1 and even
// ones to Team 2. The moves chosen are not compared.
TEST(ChessConsole, SelfplayEndsWithAClosingLine) {
    ConsoleRun run = runConsole("selfplay --level 1 --seed 3 --max-plies 4");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> output = lines(run.out);
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.front(), "8|2R|2N|2B|2Q|2K|2B|2N|2R|");
    EXPECT_EQ(output.back(), "Ply limit of 4 reached.");
    EXPECT_NE(run.out.find("Ply 1, Team 1, depth 1:\n"), std::string::npos);
    EXPECT_NE(run.out.find("Ply 4, Team 2, depth 1:\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Ply 5"), std::string::npos);
}

TEST(ChessConsole, HelpListsTheCommands) {
    ConsoleRun run = runConsole("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* command :
         {"print", "moves", "square-moves", "eval", "best", "perft", "status", "selfplay"}) {
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

TEST(ChessConsole, BadInputGivesOneLineAndStatus2) {
    // The highest level depends on the command: moves refuses 4, while best takes 5 and refuses 6.
    // Two entries hold a real newline inside an argument, so a message that echoed it unchanged
    // would break the one-line rule. The entry with nine knight moves fails because the game has
    // ended by repetition after the eighth. Where --batch is given, /dev/null keeps the program
    // from waiting for input.
    const char* cases[] = {
        "",
        "fly",
        "moves --colour 2",
        "moves extra",
        "moves --level",
        "moves --level 4",
        "eval --level 5",
        "best --level 6",
        "best --depth 2 --nodes 100",
        "best --level 5 --nodes 0",
        "match --level 3",
        "match --level 4 --opponent /nonexistent/engine --games 1",
        "moves --level 0",
        "moves --level 1x",
        "eval --level ''",
        "best",
        "best --depth 9",
        "perft --depth -1",
        "perft --depth 99999999999999999999",
        "square-moves",
        "square-moves --square I9",
        "square-moves --square E",
        "square-moves --square E10",
        "print --fen xx",
        "print --fen '8/8/8/8/8/8/8/8 w - -'",
        "print --fen 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 2'",
        "print --level 2",
        "selfplay --max-plies abc",
        "selfplay --fen '4k3/8/8/8/8/8/8/4K3 w - -'",
        "'fo\no'",
        "moves '--a\nb' 1",
        "status --moves E2E5",
        "status --moves E2",
        "status --moves E2E4,,E7E5",
        "status --moves E7E8K",
        "status --moves E2E4Q",  // a promotion letter on a move that promotes nothing
        "status --batch --moves E2E4 </dev/null",
        "status --fen '4k3/P7/8/8/8/8/8/4K3 w - - 0 1' --moves E1E2N",
        "status --moves E2E4 --moves",
        "status --moves G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1,F6G8,G1F3",
        "perft --depth 2 --all-promotions 1",
    };
    for (const char* arguments : cases) {
        ConsoleRun run = runConsole(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Nothing may reach standard output on failure, so a reader of it never takes part of an
        // answer for a whole one.
        EXPECT_EQ(run.out, "") << arguments;
        std::vector<std::string> message = lines(run.err);
        ASSERT_EQ(message.size(), 1u) << arguments << ": " << run.err;
        EXPECT_EQ(message[0].compare(0, 15, "chess-console: "), 0) << message[0];
    }
}

namespace {

// The text form of a saved game: every value moved up by 33, XML-escaped for the store file.
std::string savedText(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        // Value 5, Team 1's queen on the board, becomes code 38, the ampersand, and value 27
        // becomes 60, the less-than sign. Both must be escaped or the store file would not be
        // valid XML.
        char c = static_cast<char>(v + 33);
        text += c == '&'   ? std::string("&amp;")
                : c == '<' ? std::string("&lt;")
                           : std::string(1, c);
    }
    return text;
}

// The list runs row by row from Team 1's back rank, so a square's index is row * 8 + column: E4 is
// 3 * 8 + 4 = 28 and E5 is 36. Team 2's codes are Team 1's plus 20.
std::vector<int> boardAfterE4E5() {
    std::vector<int> board = {2, 3, 4, 5, 6, 4, 3, 2};
    for (int i = 0; i < 8; ++i) board.push_back(i == 4 ? 0 : 1);
    for (int i = 16; i < 48; ++i) board.push_back(0);
    // Both indexes exist only once the four middle rows have been added.
    board[28] = 1;   // E4
    board[36] = 21;  // E5
    for (int i = 0; i < 8; ++i) board.push_back(i == 4 ? 0 : 21);
    for (int code : {22, 23, 24, 25, 26, 24, 23, 22}) board.push_back(code);
    return board;
}

}  // namespace

// The full comparison also shows that a game from the standard start has no SetUp or FEN tag; a
// start of another kind adds both. The rook promoted on A8 gives check along the rank, hence the
// plus sign.
TEST(ChessConsole, PgnFromMoves) {
    ConsoleRun run = runConsole("pgn --moves E2E4,E7E5,G1F3,B8C6,F1C4,G8F6,E1G1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "[Event \"Passant\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"-\"]\n"
              "[White \"Player 1\"]\n[Black \"Player 2\"]\n[Result \"*\"]\n\n"
              "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. O-O *\n");
    // A promotion by letter, and a start of the console's own choosing.
    run = runConsole("pgn --fen '7k/P7/8/8/8/8/8/K7 w - - 0 1' --moves A7A8R");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("[SetUp \"1\"]\n[FEN \"7k/P7/8/8/8/8/8/K7 w - - 0 1\"]\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n1. a8=R+ *\n"), std::string::npos) << run.out;
}

TEST(ChessConsole, PgnOfTheSavedGameInAStoreFile) {
    testsupport::TempFolder folder("chess-console-store");
    std::string file = folder.path() + "/store.xml";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store>\n"
        "<bool key=\"HAVE_SAVE_GAME_AI\">true</bool>\n"
        "<string key=\"SAVE_CHESS_BROAD_AI\">" +
        savedText(boardAfterE4E5()) +
        "</string>\n"
        "<string key=\"SAVE_MOVE_UNDO_AI\">" +
        savedText({1, 4, 1, 3, 4, 0, 6, 4, 21, 4, 4, 0}) +
        "</string>\n"
        "<bool key=\"SAVE_TURN_AI\">false</bool>\n"
        "<int key=\"SAVE_TIME_1_AI\">290</int>\n<int key=\"SAVE_TIME_2_AI\">295</int>\n"
        "<bool key=\"KEY_GAMEDATA_COLOR\">false</bool>\n"
        "<int key=\"KEY_GAMEDATA_DIFFICUTY\">2</int>\n"
        "<int key=\"KEY_GAMEDATA_TIME_LIMIT\">5</int>\n</store>\n";
    {
        std::ofstream out(file);
        out << xml;
    }
    ConsoleRun run = runConsole("pgn --store '" + file + "' --mode 3");
    ASSERT_EQ(run.status, 0) << run.err;
    // Team 1 was shown in black: Black moves first from the standard position.
    EXPECT_EQ(run.out,
              "[Event \"Passant\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"-\"]\n"
              "[White \"Computer (Normal)\"]\n[Black \"Player\"]\n[Result \"*\"]\n"
              "[TimeControl \"300\"]\n[SetUp \"1\"]\n"
              "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]\n\n"
              "1... e5 2. e4 *\n");
    EXPECT_EQ(readFile(file), xml) << "the store file must not change";
    // With the engine's review: the same game, Black first, each move with its evaluation.
    ConsoleRun annotated = runConsole("pgn --store '" + file + "' --mode 3 --annotate");
    ASSERT_EQ(annotated.status, 0) << annotated.err;
    EXPECT_EQ(annotated.out.substr(0, annotated.out.find("\n\n")),
              run.out.substr(0, run.out.find("\n\n")));
    EXPECT_NE(annotated.out.find("\n\n1... e5 {[%eval "), std::string::npos) << annotated.out;
    EXPECT_NE(annotated.out.find("} 2. e4 {[%eval "), std::string::npos) << annotated.out;

    // No saved game of the other mode; a file that is not there.
    for (const std::string& arguments :
         {"pgn --store '" + file + "' --mode 2", std::string("pgn --store /nonexistent --mode 2"),
          "pgn --store '" + file + "'", std::string("pgn --mode 3"),
          "pgn --store '" + file + "' --mode 3 --moves E2E4", std::string("pgn --mode 4"),
          std::string("pgn --moves E2E4,E2E4"), std::string("pgn --moves E2E4,,E7E5"),
          std::string("pgn --moves E1G1")}) {
        run = runConsole(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(lines(run.err).size(), 1u) << arguments << ": " << run.err;
    }
}
