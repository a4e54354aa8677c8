// A new screen shape during a game: the play screen is built again for it when nothing is under
// way, with the same game on it, and no trace left in the store or the statistics.
#include "play/shape_refit.h"

#include "engine/view.h"
#include "game_fixture.h"

namespace playtest {
namespace {

class ShapeRefitTest : public GameTest {
  protected:
    engine::View& view() const { return engine::runtime().getView(); }
    // A phone's toolbar goes: the same width, taller.
    void toolbarHidden() {
        host_->resize(width_, height_ + 160);
        ASSERT_TRUE(view().shapeAsksForRefit());
    }
};

TEST_F(ShapeRefitTest, TheGameIsLaidOutAgainOnlyWhenNothingIsUnderWay) {
    openScreen();
    playAll("E2E4 D7D5 E4D5");
    float before = view().getDesignResolution().height;
    toolbarHidden();
    Snapshot played = snapshot();

    // A selection, a sliding move, a popup: the screen stays as it is.
    tapSquare("D8");
    ASSERT_NE(screen()->getSelectedPiece(), nullptr);
    EXPECT_FALSE(shapeRefit::layOutRunningGameAgain(2));
    screen()->cancelSelection();
    tapSquare("D8");
    tapSquare("D5");
    host_->advance(0.1);
    EXPECT_FALSE(shapeRefit::layOutRunningGameAgain(2));
    host_->advance(1.2);
    played = snapshot();
    press("Escape");
    EXPECT_FALSE(shapeRefit::layOutRunningGameAgain(2));
    press("Escape");
    host_->advanceFrames(1);
    EXPECT_EQ(view().getDesignResolution().height, before);

    PlayingScene* old = screen();
    ASSERT_TRUE(shapeRefit::layOutRunningGameAgain(2));
    host_->advanceFrames(1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(screen(), old);
    EXPECT_GT(view().getDesignResolution().height, before);
    EXPECT_FALSE(view().shapeAsksForRefit());
    // No band taller than a design unit.
    const engine::ViewFit& fit = view().getFit();
    EXPECT_LE(fit.top, fit.scale);
    EXPECT_LE(fit.left, 0.5f);
    expectSameAs(played);
    // The save it went through is gone again: nothing is offered for continuation.
    EXPECT_FALSE(game()->checkGameSaved());
    // The game goes on, White to move.
    play("G1", "F3");
    EXPECT_EQ(codeAt("F3"), KNIGHT);
}

TEST_F(ShapeRefitTest, AgainstTheComputerNotOnItsTurnAndNotCountedAsAnotherGame) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 1);
    openComputerScreen();
    toolbarHidden();
    tapSquare("E2");
    tapSquare("E4");
    host_->advance(0.2);
    EXPECT_FALSE(shapeRefit::layOutRunningGameAgain(3));
    waitForPerson();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    Snapshot played = snapshot();
    ASSERT_TRUE(shapeRefit::layOutRunningGameAgain(3));
    host_->advanceFrames(1);
    engine::Scene* scene = host_->getRunningScene();
    ASSERT_EQ(scene->getChildrenCount(), 1);
    scene->getChildren()[0]->setName("SCENE_PLAY");
    expectSameAs(played);
    EXPECT_TRUE(screen()->getPlayerMayAct());
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(1), 1);
    EXPECT_FALSE(game()->checkGameSaved());
}

TEST_F(ShapeRefitTest, AfterTheEndTheResultPageStays) {
    openScreen();
    playAll("F2F3 E7E5 G2G4 D8H4");
    ASSERT_FALSE(screen()->getGameRunning());
    toolbarHidden();
    PlayingScene* old = screen();
    EXPECT_FALSE(shapeRefit::layOutRunningGameAgain(2));
    EXPECT_EQ(screen(), old);
}

}  // namespace
}  // namespace playtest
