// A game against the computer played from the move box: the computer's moves are said as the
// person's are, and the result ends the feed.
#include "access/announcements.h"
#include "access/move_box.h"
#include "access/narrator.h"
#include "engine/access.h"
#include "tests/play/game_fixture.h"

namespace {

class ComputerGameTest : public playtest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        narrator::install();
    }
    void TearDown() override {
        playObserver::set(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(ComputerGameTest, FoolsMateIsSaidWithTheComputersMoves) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 1);
    openComputerScreen();
    host_->advance(0.1);
    announcements::clear();
    for (const char* move : {"f2f3", "g2g4", "a2a3", "b2b3"}) {
        if (!screen()->getGameRunning()) break;
        EXPECT_EQ(moveBox::run(move), "") << move;
        host_->advance(3.0);
    }
    EXPECT_EQ(announcements::take(),
              (std::vector<std::string>{"White pawn from f2 to f3", "Black pawn from a7 to a5",
                                        "White pawn from g2 to g4", "Black pawn from d7 to d5",
                                        "White pawn from a2 to a3", "Black pawn from e7 to e5",
                                        "White pawn from b2 to b3", "Black queen from d8 to h4",
                                        "Checkmate. Black wins. The computer won"}));
    EXPECT_FALSE(screen()->getGameRunning());
}

// The clocks command says who is who and the time control; the questions of a resignation are
// said as they are put, and the result with who won.
TEST_F(ComputerGameTest, TheClocksTheQuestionsAndTheResultAreSaid) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 5);
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    storeInt("KEY_GAMEDATA_INCREMENT", 2);
    openComputerScreen();
    EXPECT_EQ(moveBox::run("c"),
              "White 05:00, Black 05:00, time control 5 + 2. White to move: you");
    EXPECT_EQ(moveBox::run("e2e4"), "");
    bool heard = false;
    for (int frame = 0; frame < 120 && !heard; ++frame) {
        host_->advanceFrames(1);
        heard = screen()->getThinkingMark()->isVisible();
    }
    ASSERT_TRUE(heard);
    const std::string thinking = moveBox::run("c");
    EXPECT_NE(thinking.find("Black to move: the computer, Master, thinking"), std::string::npos)
        << thinking;
    waitForPerson();

    announcements::clear();
    screen()->onResignCallback();
    ASSERT_NE(screen()->getQuestion(), nullptr);
    // Keyboard focus and screen readers reach the answers alone.
    host_->advanceFrames(1);
    std::vector<std::string> controls;
    for (engine::Widget* w : engine::reachableControls()) controls.push_back(w->accessible().name);
    EXPECT_EQ(controls, (std::vector<std::string>{"Yes", "No"}));
    engine::press(engine::reachableControls().front());
    host_->advance(0.5);
    EXPECT_EQ(
        announcements::take(),
        (std::vector<std::string>{"Resign the game?", "Resigned. Black wins. The computer won"}));
}

}  // namespace
