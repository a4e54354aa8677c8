/*
 * Drives the popup that the main menu shows when the tapped mode has a stored game, and checks
 * where each way out of it leads. Continue goes to the play screen with the game still stored, New
 * game discards it and goes to setup, and a tap elsewhere or Escape returns to the menu. Tests
 * open the popup by tapping a mode button, then look at the running scene, the button sounds and
 * the store.
 */
#include "menus/continue_popup.h"

#include "menus_fixture.h"

namespace menustest {
namespace {

// The main menu with a stored game of both modes, and the popup opened by one mode button.
class ContinuePopupTest : public MenusTest {
  protected:
    void openPopupFor(int modeButton) {
        storeSavedGame(2);
        storeSavedGame(3);
        openScene(1);
        tapTag(findLayer<MainScene>(), modeButton);
        popup_ = findIn<ContinuePopup>(findLayer<MainScene>());
        ASSERT_NE(popup_, nullptr);
        // Opening took a tap on a mode button; clearing its sound lets a test count from zero.
        sounds().clear();
    }
    // checkGameSaved answers for the current mode, so the mode is switched for the question and
    // put back, which keeps the check from changing what the menu chose.
    bool saved(int mode) {
        const int before = game()->getGameMode();
        game()->setGameMode(mode);
        const bool result = game()->checkGameSaved();
        game()->setGameMode(before);
        return result;
    }
    ContinuePopup* popup_ = nullptr;
};

TEST_F(ContinuePopupTest, ShowsTheQuestionOverADimmedMenu) {
    openPopupFor(MainScene::kTagTwoPlayers);
    std::vector<std::string> texts;
    collectTexts(popup_, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Do you want to continue", "your previous game?"}));
    EXPECT_EQ(popup_->getLocalZOrder(), 6);
    const engine::Node* yes = popup_->findByTag(ContinuePopup::kTagContinue);
    const engine::Node* no = popup_->findByTag(ContinuePopup::kTagNewGame);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->getPosition(), engine::Vec2(152.5f, 75));
    EXPECT_EQ(no->getPosition(), engine::Vec2(410, 75));
}

TEST_F(ContinuePopupTest, ContinueOpensThePlayScreenOfTheModeWithItsGameStillStored) {
    for (int button : {MainScene::kTagOnePlayer, MainScene::kTagTwoPlayers}) {
        const int mode = button == MainScene::kTagOnePlayer ? 3 : 2;
        openPopupFor(button);
        tapTag(popup_, ContinuePopup::kTagContinue);
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_EQ(runningSceneName(), "play screen " + std::to_string(mode));
        // The play screen restores it; until then it stays stored.
        EXPECT_TRUE(saved(mode));
    }
}

TEST_F(ContinuePopupTest, NewGameDiscardsOnlyTheGameOfThisModeAndOpensSetup) {
    for (int button : {MainScene::kTagOnePlayer, MainScene::kTagTwoPlayers}) {
        const int mode = button == MainScene::kTagOnePlayer ? 3 : 2;
        // The modes are 2 and 3, so 5 - 3 = 2 and 5 - 2 = 3.
        const int other = 5 - mode;
        openPopupFor(button);
        tapTag(popup_, ContinuePopup::kTagNewGame);
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_NE(findLayer<SetupScene>(), nullptr);
        EXPECT_FALSE(saved(mode));
        EXPECT_TRUE(saved(other));
        // Reads the store from its file again, so a discard held only in memory would show the
        // game once more.
        engine::PersistentStore::reopenShared();
        EXPECT_FALSE(saved(mode)) << "the discard is flushed";
    }
}

TEST_F(ContinuePopupTest, ATapOutsideTheButtonsOrEscapeClosesItAndKeepsTheGame) {
    openPopupFor(MainScene::kTagOnePlayer);
    const engine::Size visible = engine::runtime().getVisibleSize();
    // On the dimmed area, then on the dialog picture away from its buttons.
    const engine::Vec2 taps[] = {engine::Vec2(30, 30),
                                 engine::Vec2(visible.width / 2, visible.height / 2 + 60)};
    for (engine::Vec2 tap : taps) {
        ASSERT_NE(popup_, nullptr);
        host().tap(tap.x, tap.y);
        host().advance(0.1);
        // One sound for the closing tap, as the list was cleared after the popup opened.
        EXPECT_EQ(buttonSounds(), 1);
        MainScene* menu = findLayer<MainScene>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(findIn<ContinuePopup>(menu), nullptr);
        EXPECT_TRUE(saved(3));
        EXPECT_EQ(game()->getGameMode(), 3);

        // Opens the popup again for the next tap; after the last round it is the one that Escape
        // closes.
        tapTag(menu, MainScene::kTagOnePlayer);
        popup_ = findIn<ContinuePopup>(menu);
        EXPECT_NE(popup_, nullptr) << "the same mode button offers the game again";
        sounds().clear();
    }
    // Escape, as a tap beside the dialog.
    EXPECT_TRUE(engine::runtime().keyPressed(engine::KeyPress{"Escape", 0}));
    host().advance(0.1);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(findIn<ContinuePopup>(findLayer<MainScene>()), nullptr);
    EXPECT_TRUE(saved(3));
}

}  // namespace
}  // namespace menustest
