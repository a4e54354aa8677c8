/*
 * Saves games through GameData, changes or replaces the stored keys in many of the tests, and
 * loads them again: a good save must come back exactly, a bad one must leave a new game standing.
 * The path is playMove, saveGame, the text in store(), newGame for a fresh game, then loadGame.
 * Board squares and move records are stored one character a value, as the value plus 33, so an
 * empty square is "!" and a Team 2 pawn (21) is "6". The castling flags are read apart from the
 * game object, so tests check them alongside board, records, turn and previous move.
 */
#include <climits>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game_fixture.h"
#include "rules/execute.h"
#include "rules/movegen.h"

namespace {

// Turns text into numbers, so that a mismatch in unprintable characters such as 31 can be read in
// the failure message. The cast keeps codes above 127 positive where char is signed.
std::vector<int> codesOf(const std::string& text) {
    std::vector<int> codes;
    for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

// Uses the same shift of 33 as the save, so the result can be compared between games after the
// board itself is gone.
std::string boardText(const Board* board) {
    std::string text;
    for (int8_t code : board->squares) text += static_cast<char>(code + 33);
    return text;
}

// The reference board is built for this one comparison and must be destroyed here. Only the
// squares are compared; turn, records and flags need their own checks.
bool isStartingPosition(const Board* board) {
    Board* start = buildNewBoard();
    bool same = boardText(start) == boardText(board);
    destroyBoard(start);
    return same;
}

// True means the right to castle on that side is lost, so a new game has four times false.
struct Flags {
    bool t1King, t1Queen, t2King, t2Queen;
    bool operator==(const Flags& o) const {
        return t1King == o.t1King && t1Queen == o.t1Queen && t2King == o.t2King &&
               t2Queen == o.t2Queen;
    }
};

// The values are matched to the fields of Flags by position, and all are bool: a swapped pair
// would still compile.
Flags flags() {
    return {team1KingSideCastlingLost, team1QueenSideCastlingLost, team2KingSideCastlingLost,
            team2QueenSideCastlingLost};
}

// The order is piece, from row, from column, to row, to column, with rows and columns counted from
// 0: D7 to D5 by a Team 2 pawn reads 21, 6, 3, 4, 3.
std::vector<int> moveOf(const Move* m) {
    return {m->piece, m->fromRow, m->fromCol, m->toRow, m->toCol};
}

// Both sides castle: king side for Team 1, then queen side for Team 2.
void playCastlingGame(GameData* game) {
    // Ten half-moves, with the castlings as the seventh and tenth, so their records start at
    // characters 36 and 54 of the saved text. The moves before them clear the squares between king
    // and rook; a castling row has "" as its second entry because step[1] is read for every row.
    for (const char* const* step : {
             (const char* const[]){"E2", "E4"},
             (const char* const[]){"D7", "D5"},
             (const char* const[]){"G1", "F3"},
             (const char* const[]){"B8", "C6"},
             (const char* const[]){"F1", "C4"},
             (const char* const[]){"C8", "F5"},
             (const char* const[]){"O-O", ""},
             (const char* const[]){"D8", "D7"},
             (const char* const[]){"D2", "D3"},
             (const char* const[]){"O-O-O", ""},
         }) {
        playMove(game, step[0], step[1]);
    }
}

// Adds a load that captures the log, since a refused save is expected to write exactly one line
// and a resumed one none.
class SavedGameTest : public GameDataTest {
  protected:
    // Loads the waiting game and returns the log lines it wrote; resumed_ says whether it was.
    std::vector<std::string> loadAndWatchLog() {
        std::vector<std::string> lines;
        // The watcher holds a reference to the local lines, so it must be taken off again before
        // this method returns.
        engine::setLogWatcher([&lines](const std::string& line) { lines.push_back(line); });
        resumed_ = game->loadGame();
        engine::setLogWatcher(nullptr);
        return lines;
    }
    bool resumed_ = false;
};

// Pins the stored format itself, so a change that still reads its own saves but no longer older
// ones fails here.
TEST_F(SavedGameTest, StartingPositionIsSavedInItsTextForm) {
    // The limit is in minutes and must be stored before init() for the clocks to start from it: 15
    // gives the 900 seconds expected below.
    store().setInt("KEY_GAMEDATA_TIME_LIMIT", 15);
    game->init();
    game->saveGame();
    // Row 0 comes first: the rook, code 2, is 35 and the king, code 6, is 39. Team 2's codes are
    // 20 higher, so its pawns are 54 and its king 59.
    std::vector<int> expected = {35, 36, 37, 38, 39, 37, 36, 35};
    expected.insert(expected.end(), 8, 34);
    expected.insert(expected.end(), 32, 33);
    expected.insert(expected.end(), 8, 54);
    for (int c : {55, 56, 57, 58, 59, 57, 56, 55}) expected.push_back(c);
    EXPECT_EQ(expected, codesOf(store().getString("SAVE_CHESS_BROAD", "")));
    // The fallbacks here and below differ from the expected values, so a key that was not written
    // fails instead of passing by default.
    EXPECT_EQ("", store().getString("SAVE_MOVE_UNDO", "?"));
    EXPECT_FALSE(store().getBool("SAVE_TURN", true));
    EXPECT_EQ(900, store().getInt("SAVE_TIME_1", 0));
    EXPECT_EQ(900, store().getInt("SAVE_TIME_2", 0));
    EXPECT_TRUE(game->checkGameSaved());
}

TEST_F(SavedGameTest, GameWithCastlingsSurvivesARestart) {
    playCastlingGame(game);
    // Two different times, so that clocks swapped on saving or loading would show.
    game->setTimePlayer1(250);
    game->setTimePlayer2(240);
    std::string board = boardText(game->getChessBroad());
    std::vector<MoveUndo*> before = game->getVectorMoveUndo();
    std::vector<std::string> records;
    // Kept as text, so the comparison after the restart does not depend on record pointers from
    // the deleted game.
    for (MoveUndo* r : before) records.push_back(GameData::convertMoveUndoToString(r));
    game->saveGame();

    std::string undoText = store().getString("SAVE_MOVE_UNDO", "");
    // Ten records of six characters each.
    ASSERT_EQ(60u, undoText.size());
    // Less 33 this is -2, -2, -1, -3, -3, -1, the marker for castling king side. The queen side
    // record below has -4 in place of -3.
    EXPECT_EQ((std::vector<int>{31, 31, 32, 30, 30, 32}), codesOf(undoText.substr(36, 6)));
    EXPECT_EQ((std::vector<int>{31, 31, 32, 29, 29, 32}), codesOf(undoText.substr(54, 6)));

    GameData::DeleteThis();
    sandbox.restart();
    newGame(2);
    ASSERT_TRUE(game->checkGameSaved());
    EXPECT_TRUE(game->loadGame());
    // A successful load uses the save up: the game is running again and no longer waiting.
    EXPECT_FALSE(game->checkGameSaved());
    EXPECT_FALSE(store().getBool("HAVE_SAVE_GAME", true));
    EXPECT_EQ(board, boardText(game->getChessBroad()));
    std::vector<MoveUndo*> after = game->getVectorMoveUndo();
    ASSERT_EQ(records.size(), after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(records[i], GameData::convertMoveUndoToString(after[i])) << i;
    }
    EXPECT_FALSE(game->getTurn());
    EXPECT_EQ(250, game->getTimePlayer1());
    EXPECT_EQ(240, game->getTimePlayer2());
    EXPECT_EQ((Flags{true, true, true, true}), flags());
    // A castling as previous move keeps the king's code, 26 for Team 2, with the marker values in
    // place of squares.
    EXPECT_EQ((std::vector<int>{26, -2, -2, -4, -4}), moveOf(game->getPrevMove()));
}

// Two records take 12 characters; the odd thirteenth is too short for a record and is ignored, not
// treated as damage.
TEST_F(SavedGameTest, ThirteenCharacterUndoTextLoadsTwoRecords) {
    playMove(game, "E2", "E4");
    playMove(game, "E7", "E5");
    game->saveGame();
    store().setString("SAVE_MOVE_UNDO", store().getString("SAVE_MOVE_UNDO", "") + "!");
    newGame(2);
    game->loadGame();
    EXPECT_EQ(2u, game->getVectorMoveUndo().size());
    EXPECT_FALSE(isStartingPosition(game->getChessBroad()));
}

TEST_F(SavedGameTest, LoadWithoutSavedGameChangesNothing) {
    playMove(game, "E2", "E4");
    game->saveGame();
    game->unsaveGame();
    newGame(2);
    EXPECT_FALSE(game->loadGame());
    EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
    EXPECT_FALSE(game->checkGameSaved());
}

TEST_F(SavedGameTest, TwoPlayerAndComputerGamesAreKeptApart) {
    playMove(game, "E2", "E4");
    game->saveGame();
    std::string twoPlayerBoard = store().getString("SAVE_CHESS_BROAD", "");

    // Mode 3 is the game against the computer, whose save lies under keys ending in _AI. The save
    // of the mode 2 game must be neither seen nor overwritten from here.
    newGame(3);
    EXPECT_FALSE(game->checkGameSaved());
    playMove(game, "D2", "D4");
    playMove(game, "D7", "D5");
    game->saveGame();
    EXPECT_TRUE(store().getBool("SAVE_TURN_AI", true) == false);
    EXPECT_EQ(twoPlayerBoard, store().getString("SAVE_CHESS_BROAD", ""));
    // Still the one record of the two-player game, though the computer game has two.
    EXPECT_EQ(6u, store().getString("SAVE_MOVE_UNDO", "").size());

    newGame(3);
    game->loadGame();
    EXPECT_EQ(2u, game->getVectorMoveUndo().size());
    EXPECT_FALSE(store().getBool("HAVE_SAVE_GAME_AI", true));
    EXPECT_TRUE(store().getBool("HAVE_SAVE_GAME", false));
    game->unsaveGame();  // discarding the computer game leaves the other one waiting
    EXPECT_TRUE(store().getBool("HAVE_SAVE_GAME", false));

    newGame(2);
    ASSERT_TRUE(game->checkGameSaved());
    game->loadGame();
    ASSERT_EQ(1u, game->getVectorMoveUndo().size());
    EXPECT_TRUE(game->getTurn());
}

// En passant depends on the move just before, which the board does not show, so the load must
// restore the previous move as well.
TEST_F(SavedGameTest, ResumedGameAllowsTheSameEnPassant) {
    for (const char* const* step :
         {(const char* const[]){"E2", "E4"}, (const char* const[]){"A7", "A6"},
          (const char* const[]){"E4", "E5"}, (const char* const[]){"D7", "D5"}}) {
        playMove(game, step[0], step[1]);
    }
    game->saveGame();
    newGame(2);
    game->loadGame();
    EXPECT_EQ((std::vector<int>{21, 6, 3, 4, 3}), moveOf(game->getPrevMove()));
    // A square's index is row * 8 + column: 4 * 8 + 4 is 36, the pawn on E5. The returned set
    // belongs to the caller and is destroyed below.
    MoveSet* moves =
        getSimpleLegaMoves(game->getChessBroad(), TEAM_1, game->getPrevMove(), 4 * 8 + 4);
    bool enPassant = false;
    for (int i = 0; i < moves->count; ++i) {
        const Move* m = getMove(moves, i);
        // Row 5, column 3 is D6, the empty square behind the pawn that has just moved from D7 to
        // D5.
        enPassant = enPassant || (m->toRow == 5 && m->toCol == 3);
    }
    destroyMoveSet(moves);
    EXPECT_TRUE(enPassant);
}

TEST_F(SavedGameTest, FlagsAndPreviousMoveFollowEveryUndo) {
    playMove(game, "E2", "E4");
    playMove(game, "H7", "H5");
    playMove(game, "E1", "E2");
    playMove(game, "H8", "H6");
    playMove(game, "E2", "E1");
    // Team 1's king has moved, which costs both its castlings; Team 2 has moved only the rook from
    // H8 and keeps the queen side.
    ASSERT_EQ((Flags{true, true, true, false}), flags());

    struct Step {
        Flags flags;
        std::vector<int> previous;
    };
    // The state expected after each undo, newest first; previous is the move that is then the last
    // one played. With no moves left it is piece 0 with -1 for every square value.
    const Step steps[] = {
        {{true, true, true, false}, {22, 7, 7, 5, 7}},  // king back home: still moved
        {{true, true, false, false}, {6, 0, 4, 1, 4}},
        {{false, false, false, false}, {21, 6, 7, 4, 7}},
        {{false, false, false, false}, {1, 1, 4, 3, 4}},
        {{false, false, false, false}, {0, -1, -1, -1, -1}},
    };
    for (const Step& step : steps) {
        undoMove(game);
        EXPECT_EQ(step.flags, flags()) << game->getVectorMoveUndo().size();
        EXPECT_EQ(step.previous, moveOf(game->getPrevMove()));
    }
    EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
    EXPECT_FALSE(game->getTurn());
}

// Undoing a castling must put back both king and rook, and give back the rights it took.
TEST_F(SavedGameTest, UndoOfACastlingGameGivesTheCastlingsBack) {
    playCastlingGame(game);
    while (!game->getVectorMoveUndo().empty()) undoMove(game);
    EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
    EXPECT_EQ((Flags{false, false, false, false}), flags());
}

// Each case damages one part of a good saved game of four half-moves.
struct Damage {
    // change receives the good text stored under key and returns the damaged one. It is a plain
    // function pointer, so the lambdas in the table cannot capture anything.
    const char* what;
    const char* key;
    std::string (*change)(std::string);
};

// at must lie within the text, and code is the stored character, already 33 above the value it
// stands for.
std::string withChar(std::string text, size_t at, int code) {
    text[at] = static_cast<char>(code);
    return text;
}

// A record's characters are from row, from column, piece, to row, to column and captured piece, so
// 41 at 0 gives row 8 and 60 at 5 gives piece 27. The values lie just outside what is valid, or,
// as in the emptied A2 (33 at 8), are valid alone but contradict the rest of the save.
const Damage kDamages[] = {
    {"board one square short", "SAVE_CHESS_BROAD", [](std::string t) { return t.substr(0, 63); }},
    {"board one square long", "SAVE_CHESS_BROAD", [](std::string t) { return t + "!"; }},
    {"board missing", "SAVE_CHESS_BROAD", [](std::string) { return std::string(); }},
    {"board holds code 7", "SAVE_CHESS_BROAD", [](std::string t) { return withChar(t, 0, 40); }},
    {"board holds code -1", "SAVE_CHESS_BROAD", [](std::string t) { return withChar(t, 20, 32); }},
    {"board does not follow the moves", "SAVE_CHESS_BROAD",
     [](std::string t) { return withChar(t, 8, 33); }},
    {"record row 8", "SAVE_MOVE_UNDO", [](std::string t) { return withChar(t, 0, 41); }},
    {"record column -5", "SAVE_MOVE_UNDO", [](std::string t) { return withChar(t, 1, 28); }},
    {"record piece code 9", "SAVE_MOVE_UNDO", [](std::string t) { return withChar(t, 2, 42); }},
    {"record captured code 27", "SAVE_MOVE_UNDO", [](std::string t) { return withChar(t, 5, 60); }},
    {"castling marker with a piece", "SAVE_MOVE_UNDO",
     [](std::string t) { return std::string("\x1f\x1f\x22\x1e\x1e\x20") + t.substr(6); }},
    {"record names the wrong piece", "SAVE_MOVE_UNDO",
     [](std::string t) { return withChar(t, 2, 38); }},
    {"second side moves first", "SAVE_MOVE_UNDO", [](std::string t) { return t.substr(6, 6) + t; }},
    {"record dropped", "SAVE_MOVE_UNDO", [](std::string t) { return t.substr(6); }},
};

TEST_F(SavedGameTest, DamagedSavesAreRejectedAndTheNewGameStands) {
    for (const Damage& damage : kDamages) {
        newGame(2);
        playMove(game, "E2", "E4");
        playMove(game, "E7", "E5");
        playMove(game, "G1", "F3");
        playMove(game, "B8", "C6");
        game->saveGame();
        store().setString(damage.key, damage.change(store().getString(damage.key, "")));
        store().flush();

        newGame(2);
        std::vector<std::string> log = loadAndWatchLog();
        // Must be an ASSERT, because log[0] is read next.
        ASSERT_EQ(1u, log.size()) << damage.what;
        EXPECT_NE(std::string::npos, log[0].find("saved game")) << damage.what;
        EXPECT_FALSE(game->checkGameSaved()) << damage.what;
        EXPECT_TRUE(isStartingPosition(game->getChessBroad())) << damage.what;
        EXPECT_TRUE(game->getVectorMoveUndo().empty()) << damage.what;
        EXPECT_FALSE(game->getTurn()) << damage.what;
        // -60 is the clock of a new game without a time limit, so nothing of the refused save has
        // reached the clocks.
        EXPECT_EQ(-60, game->getTimePlayer1()) << damage.what;
        EXPECT_EQ((Flags{false, false, false, false}), flags()) << damage.what;
    }
}

// Saves whose board, records and turn agree with each other, but whose moves are not legal.
TEST_F(SavedGameTest, IllegalMovesAreRejected) {
    struct Save {
        const char* what;
        const char* fen;
        std::string undo;
        bool turn;
    };
    // Each board is what blindly applying the single record gives, and turn is true after one
    // half-move, so only the rules of chess can refuse these. "!!##!!" reads 0, 0, 2, 2, 0, 0: a
    // rook from A1 to A3, over the pawn on A2.
    const Save saves[] = {
        {"rook jumps over its pawn", "rnbqkbnr/pppppppp/8/8/8/R7/PPPPPPPP/1NBQKBNR b Kkq -",
         "!!##!!", true},
        {"Team 2 moves first", "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR b KQkq -", "'%6%%!",
         true},
        {"castling through its own pieces", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 b kq -",
         "\x1f\x1f \x1e\x1e ", true},
    };
    for (const Save& save : saves) {
        Board board = boardOf(save.fen);
        std::string text;
        for (int8_t code : board.squares) text += static_cast<char>(code + 33);
        store().setBool("HAVE_SAVE_GAME", true);
        store().setString("SAVE_CHESS_BROAD", text);
        store().setString("SAVE_MOVE_UNDO", save.undo);
        store().setBool("SAVE_TURN", save.turn);
        newGame(2);
        EXPECT_EQ(1u, loadAndWatchLog().size()) << save.what;
        EXPECT_TRUE(isStartingPosition(game->getChessBroad())) << save.what;
        EXPECT_TRUE(game->getVectorMoveUndo().empty()) << save.what;
        EXPECT_FALSE(game->checkGameSaved()) << save.what;
    }
}

TEST_F(SavedGameTest, TurnThatDoesNotFollowTheMovesIsRejected) {
    playMove(game, "E2", "E4");
    game->saveGame();
    // One half-move has been played, so the saved turn was true, Team 2 to move; false contradicts
    // the single record.
    store().setBool("SAVE_TURN", false);
    newGame(2);
    EXPECT_EQ(1u, loadAndWatchLog().size());
    EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
    EXPECT_FALSE(game->checkGameSaved());
}

// The clocks of a saved game: none (negative, or 0 from a limit of 0), or both running within the
// longest limit of the setup screen. A correct game never saves anything else.
TEST_F(SavedGameTest, ClocksOutsideZeroAndTheLongestLimitAreRejected) {
    // Both clocks must be of one sort: 300 with -60 or with 0 is refused although each could occur
    // in some game. 3600 seconds is the upper edge, and the INT_MIN and INT_MAX cases try the
    // extremes of the type.
    const struct {
        int time1, time2;
        bool resumed;
    } cases[] = {
        {-60, -60, true},      {300, 299, true},      {3600, 1, true},    {1, 3600, true},
        {0, 0, true},          {-300, -60, true},     {300, -60, false},  {-60, 300, false},
        {300, 0, false},       {0, 300, false},       {3601, 300, false}, {300, 3601, false},
        {300, INT_MIN, false}, {INT_MAX, 300, false},
    };
    for (const auto& c : cases) {
        newGame(2);
        playMove(game, "E2", "E4");
        game->saveGame();
        store().setInt("SAVE_TIME_1", c.time1);
        store().setInt("SAVE_TIME_2", c.time2);
        newGame(2);
        std::vector<std::string> log = loadAndWatchLog();
        EXPECT_EQ(log.empty(), c.resumed) << c.time1 << " " << c.time2;
        EXPECT_EQ(resumed_, c.resumed) << c.time1 << " " << c.time2;
        // Holds in both outcomes: a resumed save is used up and a refused one is discarded.
        EXPECT_FALSE(game->checkGameSaved());
        if (c.resumed) {
            EXPECT_EQ(game->getTimePlayer1(), c.time1);
            EXPECT_EQ(game->getTimePlayer2(), c.time2);
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("clocks"), std::string::npos) << log[0];
            EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
            EXPECT_EQ(game->getTimePlayer1(), -60);
        }
    }
}

// A finished game (the side to move has no legal move) is not resumed as running.
TEST_F(SavedGameTest, AGameThatIsOverIsNotResumed) {
    // The fool's mate, saved as if it were still running.
    playMove(game, "F2", "F3");
    playMove(game, "E7", "E5");
    playMove(game, "G2", "G4");
    playMove(game, "D8", "H4");
    game->saveGame();
    newGame(2);
    std::vector<std::string> log = loadAndWatchLog();
    ASSERT_EQ(log.size(), 1u);
    // The text of the line matters: it shows the save was refused for being finished and not for
    // some other damage.
    EXPECT_NE(log[0].find("no legal move"), std::string::npos) << log[0];
    EXPECT_TRUE(isStartingPosition(game->getChessBroad()));
    EXPECT_FALSE(game->checkGameSaved());
}

// The increment is saved with the game and comes back with it; a game saved before increments
// has none. The clock check allows what the increment added after each side's moves, so a
// 60-minute game with an increment is not refused, but no more than that.
TEST_F(SavedGameTest, TheIncrementIsSavedAndItsClocksAreAccepted) {
    const struct {
        const char* what;
        int increment;  // -1: no key, as saved before increments
        int time1, time2;
        bool resumed;
    } cases[] = {
        {"saved before increments", -1, 300, 299, true},
        {"five seconds", 5, 310, 299, true},
        {"sixty minutes and one move's two seconds", 2, 3602, 3600, true},
        {"more than the moves made gave", 2, 3603, 3600, false},
        {"Team 2 has not moved yet", 10, 3600, 3601, false},
        {"an increment the setup never offers", 7, 300, 300, false},
        {"a negative increment", -5, 300, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This case stands first in the table, so no earlier case has put SAVE_INCREMENT in the
        // store. Saving in mode 3 and copying only these keys leaves the two-player save without
        // one.
        if (c.increment == -1) {
            // The keys a save wrote before increments, copied from a game against the computer.
            newGame(3);
            playMove(game, "E2", "E4");
            game->saveGame();
            store().setBool("HAVE_SAVE_GAME", true);
            store().setBool("SAVE_TURN", store().getBool("SAVE_TURN_AI", false));
            for (const char* key : {"SAVE_CHESS_BROAD", "SAVE_MOVE_UNDO"})
                store().setString(key, store().getString(std::string(key) + "_AI", ""));
        } else {
            newGame(2);
            playMove(game, "E2", "E4");  // one move of Team 1's, none of Team 2's
            game->saveGame();
            store().setInt("SAVE_INCREMENT", c.increment);
            // Sets the limit to 60 minutes, so that the 3600 seconds in the table are this game's
            // own starting time.
            store().setInt("SAVE_TIME_LIMIT", 60);
        }
        store().setInt("SAVE_TIME_1", c.time1);
        store().setInt("SAVE_TIME_2", c.time2);
        newGame(2);
        loadAndWatchLog();
        EXPECT_EQ(resumed_, c.resumed);
        if (c.resumed) {
            // A missing key must read as no increment, not as the -1 that marks the case in this
            // table.
            EXPECT_EQ(game->getIncrementSeconds(), c.increment < 0 ? 0 : c.increment);
            EXPECT_EQ(game->getTimePlayer1(), c.time1);
        }
    }
}

}  // namespace
