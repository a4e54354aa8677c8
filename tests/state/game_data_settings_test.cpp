/*
 * Checks how GameData starts, reads and writes its settings, and releases a game. Values travel
 * from the setters through saveSettings or DeleteThis into the persistent store, and init reads
 * them back, replacing those out of range with defaults. GameData is a shared instance, so a test
 * that wants to see stored values deletes it and calls newGame again. Castling flags live outside
 * that object and are checked separately.
 */
#include <string>

#include "game_fixture.h"
#include "rules/execute.h"

namespace {

// Compares only the 64 squares; both pointers must be valid.
bool sameBoard(const Board* a, const Board* b) {
    for (int i = 0; i < 64; ++i) {
        if (a->squares[i] != b->squares[i]) return false;
    }
    return true;
}

TEST(SingletonWithReferenceCountingTest, OneInstanceUntilDeleted) {
    // Created before the first getInstance, because DeleteThis writes the settings and they should
    // land in this folder.
    testsupport::DataFolder sandbox{"passant-store"};
    GameData* first = GameData::getInstance();
    EXPECT_EQ(first, GameData::getInstance());
    GameData::DeleteThis();
    GameData::DeleteThis();  // a second call does nothing
    GameData* second = GameData::getInstance();
    EXPECT_NE(nullptr, second);
    // The new object may reuse the old address, so comparing pointers would prove nothing; the
    // missing board shows that it is fresh.
    EXPECT_EQ(nullptr, second->getChessBroad());  // a fresh object, no game yet
    GameData::DeleteThis();
}

TEST_F(GameDataTest, FreshInstallGivesTheDefaults) {
    EXPECT_EQ(1, game->getLevel());
    EXPECT_EQ(7, game->getThemeIndex());
    EXPECT_TRUE(game->getHighlightLegalMoves());
    EXPECT_TRUE(game->getHighlightLastMove());
    EXPECT_TRUE(game->getCoordinates());
    EXPECT_FALSE(game->getStandardNotation());
    EXPECT_TRUE(game->getHumanColor());
    // -60 is the clock value when no time limit is stored, and also when the stored one is
    // refused.
    EXPECT_EQ(-60, game->getTimePlayer1());
    EXPECT_EQ(-60, game->getTimePlayer2());
    EXPECT_FALSE(game->getTurn());
    EXPECT_EQ(0, game->getQueueIndex());
    EXPECT_EQ(0, game->getQueueFull());
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
    // The caller owns this board and has to destroy it, unlike the one that getChessBroad returns.
    Board* start = buildNewBoard();
    EXPECT_TRUE(sameBoard(start, game->getChessBroad()));
    destroyBoard(start);
    const Move* previous = game->getPrevMove();
    EXPECT_EQ(0, previous->piece);
    EXPECT_EQ(-1, previous->fromRow);
    EXPECT_EQ(-1, previous->toCol);
    for (int i = 0; i < GameData::kMoveQueueSize; ++i) EXPECT_EQ(nullptr, game->getMoveQueue()[i]);
}

TEST_F(GameDataTest, TimeLimitSetsBothClocks) {
    store().setInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    game->init();
    // The limit is stored in minutes and the clocks run in seconds: 5 times 60 is 300.
    EXPECT_EQ(300, game->getTimePlayer1());
    EXPECT_EQ(300, game->getTimePlayer2());
}

TEST_F(GameDataTest, SettingsRoundTripThroughTheStore) {
    game->setLevel(3);
    game->setHumanColor(false);
    game->setHighlightLegalMoves(false);
    game->setHighlightLastMove(false);
    game->setCoordinates(false);
    game->setStandardNotation(true);
    game->setThemeIndex(11);
    game->saveSettings();
    GameData::DeleteThis();
    sandbox.restart();
    // The object that held the values is gone, so whatever the new one reports must have come from
    // the store.
    newGame(2);
    EXPECT_EQ(3, game->getLevel());
    EXPECT_FALSE(game->getHumanColor());
    EXPECT_FALSE(game->getHighlightLegalMoves());
    EXPECT_FALSE(game->getHighlightLastMove());
    EXPECT_FALSE(game->getCoordinates());
    EXPECT_TRUE(game->getStandardNotation());
    EXPECT_TRUE(store().getBool("KEY_STANDARD_NOTATION", false));
    EXPECT_EQ(11, game->getThemeIndex());
    EXPECT_EQ(3, store().getInt("KEY_GAMEDATA_DIFFICUTY", 0));
    EXPECT_EQ(11, store().getInt("KEY_THEME", 0));
}

TEST_F(GameDataTest, ShutdownWritesTheSettings) {
    game->setThemeIndex(2);
    // No saveSettings call comes before this: deleting the instance has to write the theme by
    // itself.
    GameData::DeleteThis();
    sandbox.restart();
    EXPECT_EQ(2, store().getInt("KEY_THEME", 0));
}

TEST_F(GameDataTest, DamagedSettingsFallBackToTheDefaults) {
    struct Case {
        int timeLimit, level, theme;
        int clock, expectedLevel, expectedTheme;
    };
    // Each setting falls back on its own: the first row keeps its 5 minutes while level 0 becomes
    // 1 and theme 0 becomes 7. Levels 1 to 5 and themes 1 to 11 are accepted. 2000000000 minutes
    // would overflow a 32-bit int when turned into seconds, yet the clock must read -60.
    const Case cases[] = {
        {5, 0, 0, 300, 1, 7},
        {-7, 6, 12, -60, 1, 7},
        {15, 4, 2, 900, 4, 2},
        {15, 5, 11, 900, 5, 11},
        {2000000000, -3, -1, -60, 1, 7},
        {60, 3, 1, 3600, 3, 1},
        // Only the setup screen's limits run the clocks; 0 would lose after one second.
        {0, 2, 3, -60, 2, 3},
        {7, 2, 3, -60, 2, 3},
        {61, 2, 3, -60, 2, 3},
    };
    for (const Case& c : cases) {
        store().setInt("KEY_GAMEDATA_TIME_LIMIT", c.timeLimit);
        store().setInt("KEY_GAMEDATA_DIFFICUTY", c.level);
        store().setInt("KEY_THEME", c.theme);
        game->init();
        EXPECT_EQ(c.clock, game->getTimePlayer1()) << c.timeLimit;
        EXPECT_EQ(c.expectedLevel, game->getLevel()) << c.level;
        EXPECT_EQ(c.expectedTheme, game->getThemeIndex()) << c.theme;
    }
}

TEST_F(GameDataTest, InitStartsAFreshGameWithCastlingAllowed) {
    playMove(game, "E2", "E4");
    playMove(game, "E7", "E5");
    // Moving the king gives up castling, which sets the flag that init has to clear.
    playMove(game, "E1", "E2");
    ASSERT_TRUE(team1KingSideCastlingLost);
    game->init();  // releases the old game (the sanitizer run checks for leaks)
    EXPECT_FALSE(team1KingSideCastlingLost);
    EXPECT_FALSE(team1QueenSideCastlingLost);
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
    EXPECT_FALSE(game->getTurn());
    EXPECT_EQ(0, game->getQueueIndex());
    EXPECT_EQ(0, game->getPrevMove()->piece);
}

TEST_F(GameDataTest, DeleteDataReleasesTheGame) {
    playMove(game, "E2", "E4");
    // TearDown still calls DeleteThis after this, so deletion must also cope with a game that has
    // already been released.
    game->deleteData();
    EXPECT_EQ(nullptr, game->getChessBroad());
    EXPECT_EQ(nullptr, game->getMoveQueue());
    EXPECT_EQ(nullptr, game->getPrevMove());
    EXPECT_TRUE(game->getVectorMoveUndo().empty());
}

}  // namespace
