/*
 * Drives the main menu through the fixture's host: each test puts the menu on screen, taps its
 * controls and reads what followed from the scene tree, the game state, the log and the bridge
 * calls. Saved games and match counts are put into the store before the tap that should react to
 * them. A tap that changes the screen replaces the menu layer, so tests that open the scene again
 * look the layer up afresh instead of using the pointer taken at set-up. Log lines pile up across
 * taps and are cleared where one tap has to be judged alone.
 */
#include <cstdlib>
#include <functional>

#include "engine/access.h"
#include "engine/keys.h"
#include "menus/continue_popup.h"
#include "menus/settings_popup.h"
#include "menus_fixture.h"
#include "services/internet_config.h"

namespace menustest {
namespace {

class MainMenuTest : public MenusTest {
  protected:
    // A fatal failure here keeps the test body from running, so the bodies use menu_ without
    // checking it for null.
    void SetUp() override {
        MenusTest::SetUp();
        openScene(1);
        menu_ = findLayer<MainScene>();
        ASSERT_NE(menu_, nullptr);
    }
    // Borrowed from the running scene; it stops being usable once another scene is opened.
    MainScene* menu_ = nullptr;
};

// Heights are checked as shares of height(), horizontal places as fixed units, because the layout
// stretches vertically only.
TEST_F(MainMenuTest, ButtonsStandWhereTheLayoutPutsThem) {
    struct Case {
        int tag;
        float x, yShare;
    };
    const engine::Node* share = menu_->findByTag(MainScene::kTagShare);
    // Distance between neighbouring centres in the bottom row: one share button plus a gap of 22.
    // With a share button 100 wide, the leaderboard button would be centred at 384 - 122 = 262 and
    // the settings button at 506.
    const float step = share->getContentSize().width + 22;
    const Case cases[] = {
        {MainScene::kTagOnePlayer, 384, 0.5f},
        {MainScene::kTagTwoPlayers, 384, 0.375f},
        {MainScene::kTagMoreGames, 384, 0.25f},
        {MainScene::kTagShare, 384, 0.125f},
        {MainScene::kTagLeaderboard, 384 - step, 0.125f},
        {MainScene::kTagSettings, 384 + step, 0.125f},
    };
    for (const Case& c : cases) {
        const engine::Node* button = menu_->findByTag(c.tag);
        ASSERT_NE(button, nullptr) << c.tag;
        const engine::Size size = button->getContentSize();
        // Going from the button's own middle to world space makes the check independent of its
        // anchor point and of the node it hangs under.
        const engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        EXPECT_NEAR(centre.x, c.x, 0.01) << c.tag;
        EXPECT_NEAR(centre.y, c.yShare * height(), 0.01) << c.tag;
    }
    EXPECT_NE(dynamic_cast<const engine::Button*>(menu_->findByTag(MainScene::kTagOnePlayer)),
              nullptr);
}

TEST_F(MainMenuTest, BackgroundIsStretchedOnlyVertically) {
    // The background has to be the menu's first child, since it is found by position and not by a
    // tag.
    const engine::Sprite* background = dynamic_cast<engine::Sprite*>(menu_->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getFrameName(), "chess_bg_setup.png");
    EXPECT_FLOAT_EQ(background->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(background->getScaleY(), height() / 1024.0f);
    // At a height of exactly 1024 the expected scale would be 1, and the check above could not
    // tell a stretched background from an unstretched one.
    EXPECT_GT(height(), 1024.0f);
}

// Mode button x stored games -> where the player lands.
TEST_F(MainMenuTest, ModeButtonsOfferToContinueOnlyAStoredGameOfTheirMode) {
    struct Case {
        bool twoPlayerSaved, computerSaved;
        int button;
        bool expectPopup;
        int expectMode;
    };
    // The eight rows are every mix of the two saved games and the two buttons. The popup is
    // expected just where the button's own mode has a saved game; the mode is set to 3 or 2 by the
    // button alone.
    const Case cases[] = {
        {false, false, MainScene::kTagOnePlayer, false, 3},
        {false, false, MainScene::kTagTwoPlayers, false, 2},
        {false, true, MainScene::kTagOnePlayer, true, 3},
        {false, true, MainScene::kTagTwoPlayers, false, 2},
        {true, false, MainScene::kTagOnePlayer, false, 3},
        {true, false, MainScene::kTagTwoPlayers, true, 2},
        {true, true, MainScene::kTagOnePlayer, true, 3},
        {true, true, MainScene::kTagTwoPlayers, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved 2p=" << c.twoPlayerSaved
                                        << " ai=" << c.computerSaved << " button=" << c.button);
        // Saved games outlast a row of the table, so both modes are emptied first. The mode is
        // chosen before unsaveGame(), which takes no mode of its own.
        for (int mode : {2, 3}) {
            game()->setGameMode(mode);
            game()->unsaveGame();
        }
        if (c.twoPlayerSaved) storeSavedGame(2);
        if (c.computerSaved) storeSavedGame(3);
        // The previous row ended on the setup screen or under a popup, so the menu is opened anew
        // and menu_ is left alone.
        openScene(1);
        tapTag(findLayer<MainScene>(), c.button);
        // The mode is already switched while the popup is still asking, not only after an answer.
        EXPECT_EQ(game()->getGameMode(), c.expectMode);
        if (c.expectPopup) {
            ASSERT_NE(findLayer<MainScene>(), nullptr);
            EXPECT_NE(findIn<ContinuePopup>(findLayer<MainScene>()), nullptr);
        } else {
            EXPECT_NE(findLayer<SetupScene>(), nullptr);
        }
    }
}

// A stored game whose parts disagree (as two games mixed would) is not offered: the player goes
// to the setup screen, the log says why, the other mode's game stays.
TEST_F(MainMenuTest, AStoredGameThatCannotBeResumedIsNotOffered) {
    const char* const e2e4 = "\"%\"$%!";
    struct Case {
        const char* key;
        bool isText;
        const char* text;
        const char* logged;
    };
    // Each row overwrites one key of the two-player game with a value that contradicts the rest.
    // The text field is null for the switch row, which is why isText decides how the key is
    // written.
    const Case cases[] = {
        {"SAVE_MOVE_UNDO", true, e2e4, "the board does not follow the moves"},
        {"SAVE_TURN", false, nullptr, "the side to move does not follow the moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both games are stored again for each row, because the row before ended with the
        // two-player one gone.
        storeSavedGame(2);
        storeSavedGame(3);
        if (c.isText)
            store().setString(c.key, c.text);
        else
            store().setBool(c.key, true);
        store().flush();
        // Lines logged while preparing the row must not count towards the single warning expected
        // below.
        logLines_.clear();
        openScene(1);
        tapTag(findLayer<MainScene>(), MainScene::kTagTwoPlayers);
        EXPECT_NE(findLayer<SetupScene>(), nullptr);
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_EQ(logLines_[0], std::string("warning: saved game not resumed: ") + c.logged);
        // The refused game is also dropped from the store: its mode reports nothing saved, while
        // the game against the computer is still there.
        game()->setGameMode(gameModes::kTwoPlayers);
        EXPECT_FALSE(game()->checkGameSaved());
        game()->setGameMode(gameModes::kAgainstComputer);
        EXPECT_TRUE(game()->checkGameSaved());
    }
}

// A press that slides 300 units off the button before release must neither change the screen nor
// play a sound. The full tap afterwards shows that the same button does work.
TEST_F(MainMenuTest, OnlyAFinishedTapActsAndSounds) {
    const engine::Node* button = menu_->findByTag(MainScene::kTagTwoPlayers);
    const engine::Vec2 centre = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    host().down(centre.x, centre.y);
    host().move(centre.x, centre.y - 300);
    host().up(centre.x, centre.y - 300);
    host().advance(0.1);
    EXPECT_EQ(findLayer<MainScene>(), menu_);
    EXPECT_EQ(buttonSounds(), 0);

    tapNode(button);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_NE(findLayer<SetupScene>(), nullptr);
}

TEST_F(MainMenuTest, SettingsOpensThePopupOverTheMenuWithoutHooks) {
    tapTag(menu_, MainScene::kTagSettings);
    SettingsPopup* popup = findIn<SettingsPopup>(menu_);
    ASSERT_NE(popup, nullptr);
    // The same order value that the settings tests use when they add the popup themselves.
    EXPECT_EQ(popup->getLocalZOrder(), 6);
    EXPECT_NE(menu_->findByTag(MainScene::kTagOnePlayer), nullptr);

    // Where the one-player button lies beneath the popup, a tap stays on the popup.
    tapNode(menu_->findByTag(MainScene::kTagOnePlayer));
    EXPECT_EQ(findLayer<MainScene>(), menu_);
    EXPECT_EQ(findIn<ContinuePopup>(menu_), nullptr);
}

TEST_F(MainMenuTest, MoreGamesOpensTheConfiguredPage) {
    tapTag(menu_, MainScene::kTagMoreGames);
    // Stops the test before the index below when no page was opened.
    ASSERT_EQ(host().openedUrls().size(), 1u);
    EXPECT_EQ(host().openedUrls()[0], internetConfig::kMoreGamesUrl);
}

TEST_F(MainMenuTest, ShareHandsTheStoreLinkToTheBridgeAndTheClipboard) {
    tapTag(menu_, MainScene::kTagShare);
    // The link travels in the second argument; the other four stay empty.
    const std::vector<std::string> expected = {
        std::string("bridge share(\"\", \"") + internetConfig::kStoreLinkAndroid +
            "\", \"\", \"\", \"\")",
    };
    EXPECT_EQ(bridgeLines(), expected);
    EXPECT_EQ(engine::runtime().getClipboardText(), internetConfig::kStoreLinkAndroid);
    // The notice hangs on the running scene, not on the menu, and takes itself away within the
    // time advanced next.
    EXPECT_NE(engine::runtime().getRunningScene()->getChildByName("bridge_notice"), nullptr);
    host().advance(3);
    EXPECT_EQ(engine::runtime().getRunningScene()->getChildByName("bridge_notice"), nullptr);
}

TEST_F(MainMenuTest, LeaderboardSignsInFirstThenSubmitsEachPlayedLevelAndShows) {
    // The submitted score is wins * 10000 / played with the fraction cut off: 1 of 3 gives 3333, 2
    // of 3 gives 6666, 1 of 4 gives 2500. Levels 2 and 4 have no matches, so nothing is submitted
    // for them and their rows read "Score -".
    store().setInt("TOTAL_MATCHS_PLAYED_1", 3);
    store().setInt("TOTAL_MATCHS_WINS_1", 1);
    store().setInt("TOTAL_MATCHS_PLAYED_3", 3);
    store().setInt("TOTAL_MATCHS_WINS_3", 2);
    store().setInt("TOTAL_MATCHS_PLAYED_5", 4);
    store().setInt("TOTAL_MATCHS_WINS_5", 1);

    tapTag(menu_, MainScene::kTagLeaderboard);
    // While signed out, a tap does no more than sign in; it takes a second tap to submit and show.
    EXPECT_EQ(bridgeLines(),
              (std::vector<std::string>{"bridge isSignedIn() -> false", "bridge signIn()"}));
    EXPECT_EQ(engine::runtime().getRunningScene()->getChildByName("bridge_leaderboards"), nullptr);

    // Drops the sign-in lines so that the list below holds the second tap alone.
    logLines_.clear();
    tapTag(menu_, MainScene::kTagLeaderboard);
    const std::vector<std::string> expected = {
        "bridge isSignedIn() -> true",
        "bridge submitScore(\"passant_leaderboard_easy\", 3333)",
        "bridge submitScore(\"passant_leaderboard_hard\", 6666)",
        "bridge submitScore(\"passant_leaderboard_master\", 2500)",
        "bridge showAllLeaderboards()",
    };
    EXPECT_EQ(bridgeLines(), expected);

    engine::Node* overlay =
        engine::runtime().getRunningScene()->getChildByName("bridge_leaderboards");
    ASSERT_NE(overlay, nullptr);
    std::vector<std::string> texts;
    collectTexts(overlay, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Leaderboards", "Easy", "Score 3333", "Normal",
                                               "Score -", "Hard", "Score 6666", "Expert", "Score -",
                                               "Master", "Score 2500"}));

    // A tap closes the overlay and reaches nothing beneath it.
    host().tap(384, 0.5f * height());
    host().advance(0.1);
    EXPECT_EQ(engine::runtime().getRunningScene()->getChildByName("bridge_leaderboards"), nullptr);
    EXPECT_EQ(findLayer<MainScene>(), menu_);
}

TEST_F(MainMenuTest, TheLeaderboardsCloseByTheirControlOrByEscape) {
    // Looked up on each call, because the panel is destroyed when it closes and a kept pointer
    // would go stale.
    auto overlay = []() {
        return engine::runtime().getRunningScene()->getChildByName("bridge_leaderboards");
    };
    auto closeControl = []() -> engine::Widget* {
        for (engine::Widget* w : engine::reachableControls())
            if (w->accessible().name == "Close") return w;
        return nullptr;
    };
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    // The actions are stored as functions and run later, when the panel is open; the close control
    // does not exist yet while this table is built.
    const Way ways[] = {
        {"the close control", [&]() { engine::press(closeControl()); }},
        {"Escape",
         [&]() {
             engine::KeyPress key;
             std::string error;
             // A failed assertion here leaves the lambda, not the whole test.
             ASSERT_TRUE(engine::parseKeyPress("Escape", key, error)) << error;
             EXPECT_TRUE(engine::runtime().keyPressed(key));
         }},
    };
    // This first tap only signs in, so each tap inside the loop opens the panel.
    tapTag(menu_, MainScene::kTagLeaderboard);
    for (const Way& way : ways) {
        tapTag(menu_, MainScene::kTagLeaderboard);
        ASSERT_NE(overlay(), nullptr) << way.name;
        // Over the menu only the panel is offered: its close control and its rows.
        std::vector<std::string> offered;
        for (engine::Widget* w : engine::reachableControls())
            offered.push_back(w->accessible().name);
        // The order counts too: the close control comes first, then the levels from easiest to
        // hardest. No matches are stored, hence the dashes.
        EXPECT_EQ(offered,
                  (std::vector<std::string>{"Close", "Easy: Score -", "Normal: Score -",
                                            "Hard: Score -", "Expert: Score -", "Master: Score -"}))
            << way.name;
        ASSERT_NE(closeControl(), nullptr) << way.name;
        // A picture is written only when the variable names a folder; the second way overwrites
        // the first one's file.
        if (const char* keep = std::getenv("PASSANT_KEEP_SHOTS"))
            host().saveScreenshot(std::string(keep) + "/local_leaderboards.png");
        way.close();
        host().advance(0.1);
        EXPECT_EQ(overlay(), nullptr) << way.name;
        EXPECT_EQ(findLayer<MainScene>(), menu_) << way.name;
    }
}

}  // namespace
}  // namespace menustest
