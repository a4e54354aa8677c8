// Faults that the monkey test found, each pinned down by a test of its own.
#include <gtest/gtest.h>

#include "../play/play_fixture.h"
#include "engine/persistent_store.h"

namespace {

class MonkeyFindingsTest : public playtest::PlayScreenTest {};

// The clock of the side to move ran out while the other side's piece was still sliding: the
// winners' celebration jump started from where the piece then stood and kept it there.
// (Pieces on even columns jump first, so their jump began during the slide.)
TEST_F(MonkeyFindingsTest, APieceStillSlidingWhenTheClockRunsOutCelebratesOnItsSquare) {
    engine::PersistentStore::shared().setInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    engine::PersistentStore::shared().flush();
    openScreen();
    play("E2", "E4");
    // Just after a tick of Team 2's clock, then to a few frames before the next one.
    int team2Time = game()->getTimePlayer2();
    while (game()->getTimePlayer2() == team2Time) host_->advanceFrames(1);
    host_->advanceFrames(56);
    tapSquare("B8");
    tapSquare("C6");
    game()->setTimePlayer1(1);
    host_->advanceFrames(10);
    ASSERT_FALSE(screen()->getGameRunning());
    ChessMan* knight = pieceOn("C6");
    ASSERT_NE(knight, nullptr);
    ASSERT_GT(knight->getNumberOfRunningActions(), 0);

    host_->advance(12);  // the slide, then the whole celebration
    EXPECT_EQ(knight->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(knight->getPositionX(), centreOf(playtest::square("C6")).x, 0.01);
    EXPECT_NEAR(knight->getPositionY(), centreOf(playtest::square("C6")).y, 0.01);
    expectSpritesMatchBoard();
}

}  // namespace
