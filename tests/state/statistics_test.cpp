/*
 * Checks that games played and won against the computer are counted apart for each level and are
 * still there after the store is reopened.
 */
#include "game_fixture.h"

namespace {

class StatisticsTest : public GameDataTest {};

TEST_F(StatisticsTest, CountsPerLevelSurviveARestart) {
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(0, game->getTotalMatchsPlayed_AIMode(level));
        EXPECT_EQ(0, game->getTotalMatchsWon_AIMode(level));
    }
    // The update calls take no level; they count for the one set last, so level 2 gets two games
    // and one win, level 3 one game.
    game->setLevel(2);
    game->updateTotalMatchsPlayed_AIMode();
    game->updateTotalMatchsPlayed_AIMode();
    game->updateTotalMatchsWon_AIMode();
    game->setLevel(3);
    game->updateTotalMatchsPlayed_AIMode();

    GameData::DeleteThis();
    sandbox.restart();
    newGame(3);
    EXPECT_EQ(0, game->getTotalMatchsPlayed_AIMode(1));
    EXPECT_EQ(2, game->getTotalMatchsPlayed_AIMode(2));
    EXPECT_EQ(1, game->getTotalMatchsWon_AIMode(2));
    EXPECT_EQ(1, game->getTotalMatchsPlayed_AIMode(3));
    EXPECT_EQ(0, game->getTotalMatchsWon_AIMode(3));
    EXPECT_EQ(2, store().getInt("TOTAL_MATCHS_PLAYED_2", 0));
    EXPECT_EQ(1, store().getInt("TOTAL_MATCHS_WINS_2", 0));
}

}  // namespace
