// Keyboard play on the headless host: from the main menu to Scholar's mate by keys alone, with
// the focus ring on the focused control and the square cursor on the board; a review stepped by
// keys.
#include "access/keyboard_play.h"

#include "access/announcements.h"
#include "access/narrator.h"
#include "engine/access.h"
#include "menus/settings_popup.h"
#include "tests/play/play_fixture.h"

namespace {

class KeyboardPlayTest : public playtest::PlayScreenTest {
  protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        keyboardPlay::reset();
        SceneHandler::getInstance()->runSceneWithID(1);
        host_->advanceFrames(1);
    }
    void TearDown() override {
        keyboardPlay::remove();
        PlayScreenTest::TearDown();
    }
    void key(const char* name, bool shift = false) {
        keyboardPlay::press(name, shift);
        host_->advanceFrames(1);
    }
    // Arrows from the cursor to the square, then Enter.
    void enterOn(const char* name) {
        int to = playtest::square(name);
        while (keyboardPlay::cursorSquare() % 8 < to % 8) key("Right");
        while (keyboardPlay::cursorSquare() % 8 > to % 8) key("Left");
        while (keyboardPlay::cursorSquare() / 8 < to / 8) key("Up");
        while (keyboardPlay::cursorSquare() / 8 > to / 8) key("Down");
        key("Return");
    }
    // The ring's centre, or none.
    bool ringAt(engine::Vec2 expected) {
        engine::Node* ring = host_->findByName("keyboard focus");
        if (ring == nullptr || ring->getChildrenCount() == 0) return false;
        engine::Rect outer = ring->getChildren()[0]->getBoundingBox();
        return std::abs(outer.midX() - expected.x) < 1;
    }
};

TEST_F(KeyboardPlayTest, FromTheMenuToScholarsMateByKeysAlone) {
    EXPECT_EQ(host_->findByName("keyboard focus"), nullptr);
    key("Tab");
    EXPECT_EQ(keyboardPlay::focusName(), "One Player");
    key("Tab");
    key("Return");
    EXPECT_EQ(keyboardPlay::focusName(), "Player color");
    key("Tab", true);
    EXPECT_EQ(keyboardPlay::focusName(), "Start");
    key("Return");
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(keyboardPlay::focusName(), "board");
    EXPECT_TRUE(ringAt(centreOf(playtest::square("E2"))));

    const char* moves[][2] = {{"E2", "E4"}, {"E7", "E5"}, {"F1", "C4"}, {"B8", "C6"},
                              {"D1", "H5"}, {"G8", "F6"}, {"H5", "F7"}};
    for (auto& m : moves) {
        enterOn(m[0]);
        enterOn(m[1]);
        host_->advance(1.2);
    }
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(codeAt("F7"), QUEEN);

    // Tab walks the top buttons, the board, then the page buttons and the result's buttons.
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        key("Tab");
        seen.push_back(keyboardPlay::focusName());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Previous page", "Review", "Replay", "Copy game",
                                        "Next page", "Menu", "Hint", "Undo", "Settings", "board"}));
}

TEST_F(KeyboardPlayTest, EscapeSlidersAndPopups) {
    key("Tab");
    key("Tab");
    key("Return");
    // Left and Right step the time slider between its snapped positions.
    key("Down");
    EXPECT_EQ(keyboardPlay::focusName(), "Time Limit");
    key("Right");
    key("Right");
    EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), 15);
    key("Left");
    EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), 5);
    key("Tab");
    key("Tab");
    key("Return");
    ASSERT_NE(screen(), nullptr);

    // Escape puts a picked-up piece down; with nothing picked up it is not used.
    key("Return");
    EXPECT_NE(screen()->getSelectedPiece(), nullptr);
    EXPECT_TRUE(keyboardPlay::press("Escape"));
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_FALSE(keyboardPlay::press("Escape"));

    // The settings popup takes the focus; Back returns it to the board.
    while (keyboardPlay::focusName() != "Settings") key("Tab");
    key("Return");
    host_->advance(0.5);
    EXPECT_EQ(keyboardPlay::focusName(), "Back");
    key("Tab");
    EXPECT_EQ(keyboardPlay::focusName(), "Copy game");
    key("Tab");
    EXPECT_EQ(keyboardPlay::focusName(), "Highlight legal moves");
    key("Space");
    EXPECT_FALSE(game()->getHighlightLegalMoves());
    key("Tab", true);
    key("Tab", true);
    key("Return");
    EXPECT_EQ(keyboardPlay::focusName(), "board");
}

// On a new board the cursor starts before the king of the side to move, and stays where the
// player left it while a popup comes and goes.
TEST_F(KeyboardPlayTest, TheCursorStartsAtTheSideToMove) {
    SceneHandler::getInstance()->runSceneWithID(2);
    host_->advance(0.1);
    playAll("E2E4");
    key("Down");
    EXPECT_EQ(keyboardPlay::focusName(), "board");
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("E7"));
    EXPECT_TRUE(ringAt(centreOf(playtest::square("E7"))));
    key("Left");
    while (keyboardPlay::focusName() != "Settings") key("Tab");
    key("Return");
    host_->advance(0.5);
    EXPECT_EQ(keyboardPlay::focusName(), "Back");
    key("Return");
    host_->advance(0.5);
    key("Down");
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("D6"));
}

// The promotion picker by keys: Escape cancels the waiting move, Enter on a choice makes it.
TEST_F(KeyboardPlayTest, PromotionPickerByKeys) {
    SceneHandler::getInstance()->runSceneWithID(2);
    host_->advance(0.1);
    ASSERT_NE(screen(), nullptr);
    game()->setChoosePromotion(true);
    playAll("E2E4 D7D5 E4D5 E7E6 D5E6 E8E7 E6F7 A7A6");
    key("Down");
    EXPECT_EQ(keyboardPlay::focusName(), "board");
    enterOn("F7");
    enterOn("G8");
    ASSERT_NE(screen()->getPromotionPicker(), nullptr);
    EXPECT_TRUE(keyboardPlay::press("Escape"));
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_EQ(codeAt("F7"), PAWN);
    enterOn("F7");
    enterOn("G8");
    ASSERT_NE(screen()->getPromotionPicker(), nullptr);
    enterOn("G5");
    host_->advance(1.2);
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    EXPECT_EQ(codeAt("G8"), KNIGHT);
}

// Keys as the window hands them on (keyboard play first, then the screens): under review Left,
// Right, Home and End step through the game and each position is said; with no review open Left
// and Right move the board cursor.
TEST_F(KeyboardPlayTest, AReviewStepsByKeysAndSaysEachPosition) {
    narrator::install();
    keyboardPlay::install();
    SceneHandler::getInstance()->runSceneWithID(2);
    host_->advance(0.1);
    playAll("E2E4 F7F5 D1H5 G7G6");
    press("Down");
    ASSERT_EQ(keyboardPlay::focusName(), "board");
    press("Right");
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("F2"));
    announcements::clear();

    // A game in progress, reviewed from its history.
    screen()->reviewPosition(3);
    ASSERT_EQ(screen()->getReviewPly(), 3);
    EXPECT_EQ(announcements::take(),
              std::vector<std::string>{"Move 2: White queen from d1 to h5. Check"});
    struct Step {
        const char* key;
        int ply;  // -1: the live board again
        const char* said;
    };
    const Step running[] = {
        {"Left", 2, "Move 1: Black pawn from f7 to f5"},
        {"Home", 0, "Start position"},
        {"Left", 0, "Start position"},
        {"End", -1, "Back to the game"},
    };
    for (const Step& step : running) {
        SCOPED_TRACE(step.key);
        press(step.key);
        EXPECT_EQ(screen()->getReviewPly(), step.ply);
        EXPECT_EQ(announcements::take(), std::vector<std::string>{step.said});
    }
    // Escape leaves a review too, and opens no settings.
    screen()->reviewPosition(2);
    announcements::clear();
    press("Escape");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(announcements::take(), std::vector<std::string>{"Back to the game"});
    for (engine::Node* child : screen()->getChildren())
        EXPECT_EQ(dynamic_cast<SettingsPopup*>(child), nullptr);
    screen()->reviewPosition(3);
    EXPECT_EQ(announcements::take(),
              std::vector<std::string>{"Move 2: White queen from d1 to h5. Check"});
    press("Right");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("F2"));
    // The review is over: the arrows are the cursor's again, Home and End nobody's.
    press("Right");
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("G2"));
    press("Home");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(keyboardPlay::cursorSquare(), playtest::square("G2"));

    // A finished game, from the result page's Review by keys.
    SceneHandler::getInstance()->runSceneWithID(2);
    host_->advance(0.1);
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    ASSERT_FALSE(screen()->getGameRunning());
    while (keyboardPlay::focusName() != "Review") press("Tab");
    announcements::clear();
    press("Return");
    EXPECT_EQ(screen()->getReviewPly(), 7);
    const Step finished[] = {
        {"Right", 7, "Move 4: White queen from h5 to f7, takes black pawn. Checkmate"},
        {"Left", 6, "Move 3: Black knight from g8 to f6"},
        {"Home", 0, "Start position"},
        {"Right", 1, "Move 1: White pawn from e2 to e4"},
        {"End", 7, "Move 4: White queen from h5 to f7, takes black pawn. Checkmate"},
    };
    announcements::clear();
    for (const Step& step : finished) {
        SCOPED_TRACE(step.key);
        press(step.key);
        EXPECT_EQ(screen()->getReviewPly(), step.ply);
        EXPECT_EQ(announcements::take(), std::vector<std::string>{step.said});
    }
    // Escape ends a finished game's review on its result page.
    press("Escape");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(screen()->getPageIndex(), 0);
}

}  // namespace
