// The four top buttons, the one button handler, and a game that the system interrupts.
#include "app/passant_application.h"
#include "game_fixture.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class TopButtonsTest : public GameTest {
  protected:
    // A stand-in for the main menu, so that the menu button has a screen to switch to.
    static engine::Scene* menuStandIn() {
        engine::Scene* scene = engine::Scene::create();
        scene->setName("MENU_STAND_IN");
        return scene;
    }
    // SceneHandler is a shared instance and looks builders up by number. Tests that press the menu
    // button register number 1 before they open the play screen.
    void registerMenuStandIn() { SceneHandler::getInstance()->setSceneBuilder(1, &menuStandIn); }
};

TEST_F(TopButtonsTest, StandInARowAtTheTopWithTheirTags) {
    openScreen();
    float y = 0.95f * host_->getVisibleSize().height;
    engine::Button* menu = screen()->getMenuButton();
    engine::Button* hint = screen()->getHintButton();
    engine::Button* undo = screen()->getUndoButton();
    engine::Button* settings = screen()->getSettingsButton();
    // Positions are centres, so the left edge of the row is at 25 and neighbours stand 22.5 apart
    // edge to edge. Settings has its own width, hence the two halves in its sum. With bw 100 and
    // sw 60 the centres would be 75, 197.5, 320 and 422.5.
    float bw = menu->getContentSize().width;
    float sw = settings->getContentSize().width;
    EXPECT_NEAR(menu->getPositionX(), 25 + bw / 2, 0.01);
    EXPECT_NEAR(hint->getPositionX(), menu->getPositionX() + bw + 22.5f, 0.01);
    EXPECT_NEAR(undo->getPositionX(), hint->getPositionX() + bw + 22.5f, 0.01);
    EXPECT_NEAR(settings->getPositionX(), undo->getPositionX() + bw / 2 + sw / 2 + 22.5f, 0.01);
    for (engine::Button* button : {menu, hint, undo, settings}) {
        EXPECT_NEAR(button->getPositionY(), y, 0.01);
        EXPECT_EQ(button->getLocalZOrder(), 5);
    }
    // The tags do not follow the order on screen: from left to right they are 2, 1, 0, 3.
    EXPECT_EQ(menu->getTag(), 2);
    EXPECT_EQ(hint->getTag(), 1);
    EXPECT_EQ(undo->getTag(), 0);
    EXPECT_EQ(settings->getTag(), 3);
    // The clocks do not reach the buttons.
    EXPECT_LT(settings->getBoundingBox().maxX(),
              screen()->getClockBackground()->getBoundingBox().minX());
}

TEST_F(TopButtonsTest, EveryButtonSoundsAlsoWhenItsActionIsRefused) {
    openScreen();
    // Bare taps without advancing the clock leave the pawn still sliding, and during the slide the
    // buttons refuse to act.
    tapSquare("E2");
    tapSquare("E4");
    // Drops the sounds of the move itself, so that the list below holds the three button taps
    // alone.
    clearSounds();
    for (engine::Button* button :
         {screen()->getHintButton(), screen()->getUndoButton(), screen()->getSettingsButton()}) {
        tapButton(button);
    }
    EXPECT_EQ(effects(), (Strings{"button.mp3", "button.mp3", "button.mp3"}));
    // The move is recorded as soon as it is tapped; an undo that got through would leave 0
    // records.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
}

// Hint, undo and settings do nothing once the game is over: they stand back and say so, however the
// game ended, while the menu button stays as it was; a new game has them back.
TEST_F(TopButtonsTest, HintUndoAndSettingsStandBackOnceTheGameIsOver) {
    // One string per button, opacity and accessible value with a space between, so "255 " is a
    // fully opaque button with an empty value. The screen is asked for anew on each call, because
    // the cases below open new ones.
    auto unavailable = [this]() {
        Strings looks;
        for (engine::Button* button : {screen()->getMenuButton(), screen()->getHintButton(),
                                       screen()->getUndoButton(), screen()->getSettingsButton()})
            looks.push_back(std::to_string(button->getOpacity()) + " " +
                            button->accessible().value);
        return looks;
    };
    const Strings bright{"255 ", "255 ", "255 ", "255 "};
    const Strings dimmed{"255 ", "110 unavailable", "110 unavailable", "110 unavailable"};
    struct Case {
        const char* how;
        const char* moves;  // or null: the clock runs out
    };
    // The second game is a stalemate: after White's tenth move, C8E6, Black is not in check but
    // has no legal move.
    const Case cases[] = {
        {"mate", "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7"},
        {"stalemate",
         "E2E3 A7A5 D1H5 A8A6 H5A5 H7H5 H2H4 A6H6 A5C7 F7F6 C7D7 E8F7 D7B7 D8D3 "
         "B7B8 D3H7 B8C8 F7G6 C8E6"},
        {"time", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        storeInt("KEY_GAMEDATA_TIME_LIMIT", c.moves ? -1 : 5);
        openScreen();
        playAll("E2E4");
        EXPECT_EQ(unavailable(), bright);
        if (c.moves) {
            // The listed moves start from the initial position, so the game that already has E2E4
            // on the board cannot be used for them.
            openScreen();
            playAll(c.moves);
        } else {
            // After E2E4 it is Black's turn, so it is the second player's clock that runs down
            // from 1 to 0 in the next second.
            game()->setTimePlayer2(1);
            host_->advance(1.0);
        }
        ASSERT_FALSE(screen()->getGameRunning());
        EXPECT_EQ(unavailable(), dimmed);
    }
}

TEST_F(TopButtonsTest, TheMenuButtonSavesARunningGameAndOpensTheMainMenu) {
    registerMenuStandIn();
    openScreen();
    playAll("E2E4 E7E5");
    tapButton(screen()->getMenuButton());
    EXPECT_EQ(host_->getRunningScene()->getName(), "MENU_STAND_IN");
    EXPECT_TRUE(game()->checkGameSaved());

    // Continued: the same position, and the save is used up.
    openScreen();
    EXPECT_EQ(codeAt("E4"), PAWN);
    EXPECT_EQ(codeAt("E5"), PAWN + TEAM_2_OFFSET);
    // Opening the screen consumes the save, so the same game is not offered twice.
    EXPECT_FALSE(game()->checkGameSaved());
    EXPECT_EQ(historyLines().size(), 1u);
}

TEST_F(TopButtonsTest, TheMenuButtonSavesNothingAfterTheEndAndReplayStartsAgain) {
    registerMenuStandIn();
    storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openComputerScreen();
    game()->setTimePlayer1(1);
    host_->advance(1.0);
    ASSERT_FALSE(screen()->getGameRunning());

    PlayingScene* ended = screen();
    engine::Node* replay = screen()->getPageList()->getItem(0)->findByTag(PlayingScene::kTagReplay);
    ASSERT_NE(replay, nullptr);
    host_->advance(0.6);  // the result page has scrolled into view
    // The tap needs world coordinates, so the middle of the button is converted only after the
    // page has stopped scrolling; taken earlier, it would point to where the button was.
    engine::Vec2 centre = replay->convertToWorldSpace(
        engine::Vec2(replay->getContentSize().width / 2, replay->getContentSize().height / 2));
    host_->tap(centre.x, centre.y);
    ASSERT_NE(dynamic_cast<AIPlayingScene*>(host_->getRunningScene()->getChildren()[0]), nullptr);
    // Replay built this scene without the fixture's help, so its play layer is named here, before
    // screen() is used to reach it.
    host_->getRunningScene()->getChildren()[0]->setName("SCENE_PLAY");
    EXPECT_NE(screen(), ended);
    EXPECT_TRUE(screen()->getGameRunning());
    // Opening the screen counted one match at difficulty 2 and the replay counted another.
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(2), 2);

    game()->setTimePlayer1(1);
    host_->advance(1.0);
    ASSERT_FALSE(screen()->getGameRunning());
    tapButton(screen()->getMenuButton());
    EXPECT_EQ(host_->getRunningScene()->getName(), "MENU_STAND_IN");
    EXPECT_FALSE(game()->checkGameSaved());
}

class InterruptionTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        host_->setDelegate(&application_);
    }
    void TearDown() override {
        // The host holds a pointer to application_, a member of this fixture, so it is detached
        // before the base class tears down.
        host_->setDelegate(nullptr);
        GameTest::TearDown();
    }
    PassantApplication application_;
};

TEST_F(InterruptionTest, TheBackgroundSavesARunningGameAndTheForegroundWithdrawsIt) {
    openScreen();
    playAll("E2E4 E7E5");
    host_->background();
    EXPECT_TRUE(game()->checkGameSaved());
    EXPECT_TRUE(engine::runtime().isFrameLoopStopped());

    host_->foreground();
    // The running game is still in memory, so the save made for the background has no further use.
    EXPECT_FALSE(game()->checkGameSaved());
    EXPECT_FALSE(engine::runtime().isFrameLoopStopped());
    // The game goes on where it was.
    play("G1", "F3");
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 3u);
}

TEST_F(InterruptionTest, AGameLeftInTheBackgroundIsOfferedAfterARestart) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openComputerScreen();
    tapSquare("E2");
    tapSquare("E4");
    host_->advance(0.2);  // in the pause after the person's move
    host_->background();
    // Read after the background call, once the clock has stopped, and before the new screen
    // replaces the game.
    int team2Time = game()->getTimePlayer2();

    // The system ends the application; a new run finds the game and continues it.
    engine::PersistentStore::reopenShared();
    // Going to the background stopped the frame loop, and no foreground call follows here to start
    // it again.
    engine::runtime().startFrameLoop();
    openComputerScreen();
    EXPECT_EQ(codeAt("E4"), PAWN);
    // True means that Black is to move: the computer still owes its reply, which makes the second
    // record below.
    EXPECT_TRUE(game()->getTurn());
    EXPECT_EQ(game()->getTimePlayer2(), team2Time);
    waitForPerson();
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 2u);
}

TEST_F(InterruptionTest, ClosingTheWindowSavesARunningGame) {
    openScreen();
    playAll("D2D4");
    application_.onDestroy();
    // The store is opened afresh, so the check sees what a new run would find.
    engine::PersistentStore::reopenShared();
    EXPECT_TRUE(game()->checkGameSaved());
}

TEST_F(InterruptionTest, AnEndedGameIsNotSaved) {
    openScreen();
    playAll("E2E4 G7G5 D2D4 F7F6 D1H5");
    ASSERT_FALSE(screen()->getGameRunning());
    host_->background();
    EXPECT_FALSE(game()->checkGameSaved());
    host_->foreground();
    // Closing is the second way to a save; it too must leave a game that ended in mate alone.
    application_.onDestroy();
    EXPECT_FALSE(game()->checkGameSaved());
}

}  // namespace
}  // namespace playtest
