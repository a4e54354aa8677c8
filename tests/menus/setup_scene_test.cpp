/*
 * Drives the setup screen with simulated touches and checks what its sliders show and what reaches
 * the persistent store. Each choice has two keys: one such as KEY_TIME_LIMIT holds the slider's
 * position from 0 to 100, and its KEY_GAMEDATA_ partner holds the value the game uses. A test may
 * first store earlier choices, then calls open, which sets setup_, and then touches sliders
 * through release or buttons through tapTag. Some tests go on to open the screen again, to see
 * that the stored choice comes back.
 */
#include "menus_fixture.h"

namespace menustest {
namespace {

class SetupTest : public MenusTest {
  protected:
    // The mode is set before the scene opens because it decides whether there is a difficulty
    // slider: mode 3 has one, mode 2 has none. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void open(int mode) {
        game()->setGameMode(mode);
        openScene(5);
        setup_ = findLayer<SetupScene>();
        ASSERT_NE(setup_, nullptr);
        // Sounds made while opening are dropped, so buttonSounds later counts only what the test's
        // own touches caused.
        sounds().clear();
    }
    // Null both when no node has the tag and when the node is not a slider; the two-player test
    // relies on this.
    engine::Slider* slider(int tag) {
        return dynamic_cast<engine::Slider*>(setup_->findByTag(tag));
    }
    // A finger that lifts at a percentage of the slider's bar.
    void release(int tag, int percent) {
        engine::Slider* s = slider(tag);
        ASSERT_NE(s, nullptr);
        const float w = s->getContentSize().width;
        // The point is worked out in the slider's own coordinates, at half its height: on a bar
        // 200 wide, 25 percent gives x = 50.
        const engine::Vec2 at = s->convertToWorldSpace(
            engine::Vec2(w * percent / 100.0f, s->getContentSize().height / 2));
        host().tap(at.x, at.y);
        host().advance(0.1);
    }
    // Not deleted here. Opening the scene again brings a new layer, so this must be looked up anew
    // before it is used.
    SetupScene* setup_ = nullptr;
};

TEST_F(SetupTest, FirstVisitStoresWhiteEasyAndNoLimit) {
    open(3);
    // The fallback given to each getter differs from the expected value, such as 9 where 0 is
    // expected, so a key that was not written fails instead of passing by its default.
    EXPECT_TRUE(store().getBool("KEY_GAMEDATA_COLOR", false));
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_DIFFICUTY", 0), 1);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), -1);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_INCREMENT", 9), 0);
    for (const char* key : {"KEY_COLOR", "KEY_DIFFICUTY", "KEY_TIME_LIMIT", "KEY_INCREMENT"})
        EXPECT_EQ(store().getInt(key, 77), 0) << key;
    for (int tag : {SetupScene::kTagColorSlider, SetupScene::kTagDifficultySlider,
                    SetupScene::kTagTimeSlider, SetupScene::kTagIncrementSlider})
        EXPECT_EQ(slider(tag)->getPercent(), 0);
    std::vector<std::string> texts;
    collectTexts(setup_, texts);
    // Compared as a whole list, so the order and number of the labels count as well as their
    // words.
    EXPECT_EQ(texts, (std::vector<std::string>{"Game Setup", "Player color", "Time Limit", "No",
                                               "5'", "15'", "30'", "60'", "+0", "+2", "+5", "+10",
                                               "No limit", "Difficuty", "Easy", "Normal", "Hard",
                                               "Expert", "Master"}));
}

TEST_F(SetupTest, TwoPlayerModeShowsNoDifficultyAndLeavesItsKeys) {
    // In mode 3 an unmarked position 100 with level 3 would be moved to 50; finding 100 unchanged
    // shows that mode 2 leaves the difficulty keys alone.
    store().setInt("KEY_DIFFICUTY", 100);
    store().setInt("KEY_GAMEDATA_DIFFICUTY", 3);
    store().setInt("KEY_TIME_LIMIT", 75);
    open(2);
    EXPECT_EQ(slider(SetupScene::kTagDifficultySlider), nullptr);
    std::vector<std::string> texts;
    collectTexts(setup_, texts);
    for (const char* gone : {"Difficuty", "Easy", "Normal", "Hard", "Expert", "Master"}) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), gone), 0) << gone;
    }
    EXPECT_EQ(store().getInt("KEY_DIFFICUTY", 0), 100);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_DIFFICUTY", 0), 3);
    // The stored position is restored and its game value written again.
    EXPECT_EQ(slider(SetupScene::kTagTimeSlider)->getPercent(), 75);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), 30);
}

// Release percentage -> snapped position and stored game value, at every range edge.
TEST_F(SetupTest, SlidersSnapAtTheEdgesOfEveryRange) {
    // position is the stop the ball snaps to and value what the game gets; for the colour slider,
    // 1 and 0 mean a stored true and false.
    struct Case {
        int tag;
        int percent, position, value;
    };
    // Each edge is tested from both sides, and the sliders do not share their edges: difficulty
    // leaves its first stop at 13 percent, time at 12.
    const Case cases[] = {
        {SetupScene::kTagColorSlider, 0, 0, 1},
        {SetupScene::kTagColorSlider, 49, 0, 1},
        {SetupScene::kTagColorSlider, 50, 100, 0},
        {SetupScene::kTagColorSlider, 100, 100, 0},
        {SetupScene::kTagDifficultySlider, 0, 0, 1},
        {SetupScene::kTagDifficultySlider, 12, 0, 1},
        {SetupScene::kTagDifficultySlider, 13, 25, 2},
        {SetupScene::kTagDifficultySlider, 37, 25, 2},
        {SetupScene::kTagDifficultySlider, 38, 50, 3},
        {SetupScene::kTagDifficultySlider, 62, 50, 3},
        {SetupScene::kTagDifficultySlider, 63, 75, 4},
        {SetupScene::kTagDifficultySlider, 87, 75, 4},
        {SetupScene::kTagDifficultySlider, 88, 100, 5},
        {SetupScene::kTagDifficultySlider, 100, 100, 5},
        {SetupScene::kTagTimeSlider, 0, 0, -1},
        {SetupScene::kTagTimeSlider, 11, 0, -1},
        {SetupScene::kTagTimeSlider, 12, 25, 5},
        {SetupScene::kTagTimeSlider, 36, 25, 5},
        {SetupScene::kTagTimeSlider, 37, 50, 15},
        {SetupScene::kTagTimeSlider, 61, 50, 15},
        {SetupScene::kTagTimeSlider, 62, 75, 30},
        {SetupScene::kTagTimeSlider, 88, 75, 30},
        {SetupScene::kTagTimeSlider, 89, 100, 60},
        {SetupScene::kTagTimeSlider, 100, 100, 60},
        {SetupScene::kTagIncrementSlider, 0, 0, 0},
        {SetupScene::kTagIncrementSlider, 16, 0, 0},
        {SetupScene::kTagIncrementSlider, 17, 33, 2},
        {SetupScene::kTagIncrementSlider, 49, 33, 2},
        {SetupScene::kTagIncrementSlider, 50, 67, 5},
        {SetupScene::kTagIncrementSlider, 83, 67, 5},
        {SetupScene::kTagIncrementSlider, 84, 100, 10},
        {SetupScene::kTagIncrementSlider, 100, 100, 10},
    };
    // Opened once for the whole table, so a slider starts each case at the stop the case before
    // left it on.
    open(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slider " << c.tag << " at " << c.percent);
        sounds().clear();
        release(c.tag, c.percent);
        // One sound even if the ball stays where it was: the first case releases the colour slider
        // at 0, its position already.
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_EQ(slider(c.tag)->getPercent(), c.position);
        switch (c.tag) {
            case SetupScene::kTagColorSlider:
                EXPECT_EQ(store().getInt("KEY_COLOR", -9), c.position);
                // The fallback is the opposite of the expected bool: for value 1 it is false while
                // true is expected, so a missing key fails.
                EXPECT_EQ(store().getBool("KEY_GAMEDATA_COLOR", c.value == 0), c.value == 1);
                break;
            case SetupScene::kTagDifficultySlider:
                EXPECT_EQ(store().getInt("KEY_DIFFICUTY", -9), c.position);
                EXPECT_EQ(store().getInt("KEY_GAMEDATA_DIFFICUTY", -9), c.value);
                break;
            case SetupScene::kTagIncrementSlider:
                EXPECT_EQ(store().getInt("KEY_INCREMENT", -9), c.position);
                EXPECT_EQ(store().getInt("KEY_GAMEDATA_INCREMENT", -9), c.value);
                break;
            default:
                EXPECT_EQ(store().getInt("KEY_TIME_LIMIT", -9), c.position);
                EXPECT_EQ(store().getInt("KEY_GAMEDATA_TIME_LIMIT", -9), c.value);
                break;
        }
    }
}

TEST_F(SetupTest, ChoicesReachTheNextGameThroughTheStore) {
    open(3);
    // The four releases snap to 100 (false), 100 (level 5), 25 (5 minutes) and 33 (2 seconds),
    // which the checks below follow.
    release(SetupScene::kTagColorSlider, 80);
    release(SetupScene::kTagDifficultySlider, 90);
    release(SetupScene::kTagTimeSlider, 30);
    release(SetupScene::kTagIncrementSlider, 40);
    // The time control as the clock panel will write it.
    auto* control = dynamic_cast<engine::Label*>(setup_->findByName(SetupScene::kTimeControlName));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getText(), "5 + 2");
    tapTag(setup_, SetupScene::kTagStart);
    EXPECT_EQ(runningSceneName(), "play screen 3");
    engine::PersistentStore::reopenShared();  // the setup screen flushed when it went
    game()->init();
    EXPECT_FALSE(game()->getHumanColor());
    EXPECT_EQ(game()->getLevel(), 5);
    // The store holds minutes and the game counts seconds: 5 * 60 = 300.
    EXPECT_EQ(game()->getTimePlayer1(), 300);
    EXPECT_EQ(game()->getIncrementSeconds(), 2);

    openScene(5);
    setup_ = findLayer<SetupScene>();
    EXPECT_EQ(slider(SetupScene::kTagColorSlider)->getPercent(), 100);
    EXPECT_EQ(slider(SetupScene::kTagDifficultySlider)->getPercent(), 100);
    // The reopened slider shows the stop, 25, not the 30 percent where the finger lifted.
    EXPECT_EQ(slider(SetupScene::kTagTimeSlider)->getPercent(), 25);
    EXPECT_EQ(slider(SetupScene::kTagIncrementSlider)->getPercent(), 33);
}

// The slider had three stops (0, 50, 100 for levels 1 to 3) before "Expert" and "Master": a
// position stored then reopens at its level's new stop, and a stored level 4 or 5 at its own.
TEST_F(SetupTest, DifficultyStoredBeforeFiveLevelsKeepsItsLevel) {
    struct Case {
        int position, level;
        int shown, stored;
    };
    // The level tells the two scales apart: 100 with level 3 was the old last stop and moves to
    // 50, while 100 with level 5 already fits and stays.
    const Case cases[] = {
        {0, 1, 0, 1},     {50, 2, 25, 2}, {100, 3, 50, 3}, {75, 4, 75, 4},
        {100, 5, 100, 5}, {50, 9, 50, 3},  // a level the game never stores: the position decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " with level " << c.level);
        store().setInt("KEY_DIFFICUTY", c.position);
        store().setInt("KEY_DIFFICUTY_STOPS", 0);  // not marked: stored before the five stops
        store().setInt("KEY_GAMEDATA_DIFFICUTY", c.level);
        open(3);
        EXPECT_EQ(slider(SetupScene::kTagDifficultySlider)->getPercent(), c.shown);
        // The converted position is written back by opening alone, without a touch.
        EXPECT_EQ(store().getInt("KEY_DIFFICUTY", -9), c.shown);
        EXPECT_EQ(store().getInt("KEY_GAMEDATA_DIFFICUTY", -9), c.stored);
    }
}

// The game state writes back the level of its last game (when the settings popup closes, when
// the program ends), which can look like a position of the three-stop slider: a choice made on
// the five-stop slider still reopens as it was made.
TEST_F(SetupTest, AChosenLevelOutlastsTheGameStateWritingBackItsOwn) {
    struct Case {
        int percent, lastGameLevel;
        int level;
    };
    // In the first case the store ends up with position 100 and level 3, the very pair that the
    // test above moves to 50. Here the slider must stay at 100 and the level return to 5.
    const Case cases[] = {{100, 3, 5}, {100, 1, 5}, {75, 1, 4}, {50, 2, 3}, {25, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " after a game at " << c.lastGameLevel);
        open(3);
        release(SetupScene::kTagDifficultySlider, c.percent);
        game()->setLevel(c.lastGameLevel);
        game()->saveSettings();
        open(3);
        EXPECT_EQ(slider(SetupScene::kTagDifficultySlider)->getPercent(), c.percent);
        EXPECT_EQ(store().getInt("KEY_GAMEDATA_DIFFICUTY", -9), c.level);
    }
}

TEST_F(SetupTest, StartOpensTheModesPlayScreenAndBackTheMenu) {
    open(2);
    tapTag(setup_, SetupScene::kTagStart);
    EXPECT_EQ(runningSceneName(), "play screen 2");
    // Opening again also clears the sounds, so the one counted below is the Back button's alone.
    open(2);
    tapTag(setup_, SetupScene::kTagBack);
    EXPECT_NE(findLayer<MainScene>(), nullptr);
    EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(SetupTest, ACancelledTouchSoundsAndStoresNothing) {
    open(3);
    engine::Slider* time = slider(SetupScene::kTagTimeSlider);
    const engine::Vec2 start =
        time->convertToWorldSpace(engine::Vec2(0, time->getContentSize().height / 2));
    host().down(start.x, start.y);
    host().move(start.x + 200, start.y);
    host().cancel(start.x + 200, start.y);
    host().advance(0.1);
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), -1);
    EXPECT_EQ(store().getInt("KEY_TIME_LIMIT", -9), 0);
    EXPECT_EQ(time->getPercent(), 0) << "the ball shows the stored choice again";

    // Dragged off the bar and lifted outside it: the same.
    release(SetupScene::kTagTimeSlider, 50);
    host().down(start.x, start.y);
    host().move(start.x + 100, start.y + 300);
    host().up(start.x + 100, start.y + 300);
    host().advance(0.1);
    EXPECT_EQ(time->getPercent(), 50);
    EXPECT_EQ(store().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), 15);

    sounds().clear();
    const engine::Node* back = setup_->findByTag(SetupScene::kTagBack);
    const engine::Vec2 b = back->convertToWorldSpace(engine::Vec2(10, 10));
    host().down(b.x, b.y);
    host().cancel(b.x, b.y);
    host().advance(0.1);
    // The same layer is still there, so the cancelled touch on Back neither left the screen nor
    // rebuilt it.
    EXPECT_EQ(findLayer<SetupScene>(), setup_);
    EXPECT_EQ(buttonSounds(), 0);
}

}  // namespace
}  // namespace menustest
