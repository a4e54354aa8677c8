// The player's wishes the platform tells (here the environment): less motion shortens the slides
// and keeps the winners and a king in check still; more contrast lays the theme pair of the
// highest contrast flat over the board, whatever theme is stored.
#include <stdlib.h>

#include "game_fixture.h"

namespace playtest {
namespace {

class PreferencesTest : public GameTest {
  protected:
    void TearDown() override {
        unsetenv("PASSANT_REDUCED_MOTION");
        unsetenv("PASSANT_HIGH_CONTRAST");
        GameTest::TearDown();
    }
};

TEST_F(PreferencesTest, LessMotionShortensTheSlidesAndStopsTheWinnersJump) {
    setenv("PASSANT_REDUCED_MOTION", "1", 1);
    openScreen();
    // A fifth of the 0.5 s slide of two squares; the next side may act after 1.1 of it.
    tapSquare("E2");
    tapSquare("E4");
    EXPECT_NEAR(screen()->getMoveDuration(), 0.1f, 1e-4);
    EXPECT_FALSE(screen()->getPlayerMayAct());
    host_->advance(0.12);
    EXPECT_TRUE(screen()->getPlayerMayAct());
    playAll("E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(resultTexts(), (std::vector<std::string>{"White wins", "Checkmate"}));
    for (ChessMan* man : screen()->getTeam1Pieces())
        EXPECT_EQ(man->getNumberOfRunningActions(), 0) << man->getIndex();
}

// The check shows by the red glow alone: the king stays upright in play, when a restored game
// starts in check and at mate; without the wish it swings.
TEST_F(PreferencesTest, LessMotionKeepsTheKingInCheckStill) {
    for (const char* asked : {"0", "1"}) {
        SCOPED_TRACE(asked);
        setenv("PASSANT_REDUCED_MOTION", asked, 1);
        bool still = asked[0] == '1';
        auto expectCheck = [&](ChessMan* king, engine::Sprite* glow, float resting) {
            EXPECT_TRUE(glow->isVisible());
            EXPECT_EQ(king->getActionByTag(PlayingScene::kTagCheckWarning) == nullptr, still);
            host_->advance(0.15);
            if (still) {
                EXPECT_FLOAT_EQ(king->getRotation(), resting);
            }
        };
        openScreen();
        playAll("E2E4 F7F5 D1H5");
        expectCheck(screen()->getTeam2King(), screen()->getTeam2CheckGlow(), -180);
        saveGameOf(2, "E2E4 F7F5 D1H5");
        openScreen();
        expectCheck(screen()->getTeam2King(), screen()->getTeam2CheckGlow(), -180);
        openScreen();
        playAll("F2F3 E7E5 G2G4 D8H4");
        EXPECT_FALSE(screen()->getGameRunning());
        expectCheck(screen()->getTeam1King(), screen()->getTeam1CheckGlow(), 0);
    }
}

TEST_F(PreferencesTest, MoreContrastDrawsTheSquaresOfTheHighestContrastPair) {
    engine::PersistentStore::shared().setInt("KEY_THEME", 2);
    for (const char* asked : {"0", "1"}) {
        setenv("PASSANT_HIGH_CONTRAST", asked, 1);
        openScreen();
        host_->advanceFrames(1);
        engine::Node* squares = host_->findByName(PlayingScene::kHighContrastSquaresName);
        if (asked[0] == '0') {
            EXPECT_EQ(squares, nullptr);
            continue;
        }
        ASSERT_NE(squares, nullptr);
        ASSERT_EQ(squares->getChildrenCount(), 64u);
        // The red board's pair (a contrast ratio of 4.1; the others are below 2.9); a1 is dark.
        EXPECT_EQ(squares->getChildren()[0]->describe(), " color=#b8484c");
        EXPECT_EQ(squares->getChildren()[1]->describe(), " color=#f5e1dc");
        engine::Rect a1 = squares->getChildren()[0]->getBoundingBox();
        EXPECT_NEAR(a1.midX(), centreOf(0).x, 0.5);
        EXPECT_NEAR(a1.midY(), centreOf(0).y, 0.5);
        // Over the board picture, under the pieces; the stored theme stays.
        EXPECT_LT(squares->getLocalZOrder(), pieceOn("A1")->getLocalZOrder());
        EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_THEME", 0), 2);
    }
}

}  // namespace
}  // namespace playtest
