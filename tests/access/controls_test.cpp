// The named controls a keyboard or a screen reader reaches on each screen, in reading order, and
// presses and slides made for them.
#include "engine/access.h"
#include "engine/widgets.h"
#include "menus/settings_popup.h"
#include "tests/play/play_fixture.h"

namespace {

// The tests read engine::reachableControls as text and then act on single controls through
// engine::press and engine::slideTo. namesOf renders a list in the order it is given, so one
// comparison checks names, values and order together, while named picks one control to act on.
// Both look at the controls as they are at the call, so after a press that changes the screen or
// opens a popup the clock is advanced before the list is read again. Effects are checked on the
// control and, for settings, in GameData or the store.
std::vector<std::string> namesOf(const std::vector<engine::Widget*>& controls) {
    std::vector<std::string> names;
    for (engine::Widget* w : controls) {
        std::string name = w->accessible().name;
        if (!w->accessible().value.empty()) name += " (" + w->accessible().value + ")";
        names.push_back(name);
    }
    return names;
}

engine::Widget* named(const std::string& name) {
    // The first match in reading order wins. Null means no reachable control has the name, which
    // is how the popup test shows that Menu is covered.
    for (engine::Widget* w : engine::reachableControls())
        if (w->accessible().name == name) return w;
    return nullptr;
}

class ControlsTest : public playtest::PlayScreenTest {};

TEST_F(ControlsTest, EveryScreenOffersItsButtonsInReadingOrder) {
    SceneHandler::getInstance()->runSceneWithID(1);
    host_->advanceFrames(1);
    EXPECT_EQ(namesOf(engine::reachableControls()),
              (std::vector<std::string>{"One Player", "Two Players", "More Games", "Leaderboard",
                                        "Share", "Settings"}));

    engine::press(named("Two Players"));
    host_->advanceFrames(1);
    EXPECT_EQ(namesOf(engine::reachableControls()),
              (std::vector<std::string>{"Player color (White)", "Time Limit (No limit)",
                                        "Increment (No increment)", "Back", "Start"}));

    engine::press(named("Start"));
    host_->advanceFrames(1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(namesOf(engine::reachableControls()),
              (std::vector<std::string>{"Menu", "Hint", "Undo", "Settings", "Previous page",
                                        "Next page"}));

    // The settings popup covers the play screen: only its own controls are offered.
    engine::press(named("Settings"));
    host_->advance(1.1);
    std::vector<std::string> popup = namesOf(engine::reachableControls());
    // The slices below start or end at begin() + 6, which needs at least six entries; the fatal
    // check stops the test before the iterators could run past the end.
    ASSERT_GE(popup.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(popup.begin(), popup.begin() + 6),
              (std::vector<std::string>{"Back", "Copy game", "Highlight legal moves",
                                        "Highlight last move", "Show coordinates", "Sounds"}));
    // The theme strip shows three themes around the chosen one, between its page buttons.
    EXPECT_EQ(std::vector<std::string>(popup.begin() + 6, popup.end()),
              (std::vector<std::string>{"Choose promotion piece", "Standard notation",
                                        "Previous themes", "Theme 6", "Theme 7 (chosen)", "Theme 8",
                                        "Next themes", "Resign", "Offer draw"}));
    EXPECT_EQ(named("Menu"), nullptr);

    engine::Widget* legal = named("Highlight legal moves");
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->accessible().role, engine::AccessibleRole::Switch);
    EXPECT_TRUE(legal->accessible().checked);
    // The same pointer is read before and after the press, so the switch has to flip in place.
    // GameData is checked as well, because the setting must follow the switch.
    engine::press(legal);
    EXPECT_FALSE(legal->accessible().checked);
    EXPECT_FALSE(game()->getHighlightLegalMoves());

    engine::press(named("Back"));
    host_->advanceFrames(1);
    EXPECT_NE(named("Menu"), nullptr);
}

TEST_F(ControlsTest, SlidersStepThroughTheirSnappedPositions) {
    game()->setGameMode(gameModes::kAgainstComputer);
    SceneHandler::getInstance()->runSceneWithID(5);
    host_->advanceFrames(1);
    // dynamic_cast passes null through, so a missing control and one that is not a slider both
    // stop at the assertions below.
    auto* time = dynamic_cast<engine::Slider*>(named("Time Limit"));
    auto* level = dynamic_cast<engine::Slider*>(named("Difficulty"));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(time->accessible().steps, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(level->accessible().steps, (std::vector<int>{0, 25, 50, 75, 100}));

    engine::slideTo(time, 75);
    EXPECT_EQ(time->getPercent(), 75);
    EXPECT_EQ(time->accessible().value, "30 minutes");
    // The store holds the minutes, not the slider's percent: 75 becomes 30. The default of 0 keeps
    // a key that was never written from passing.
    EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_GAMEDATA_TIME_LIMIT", 0), 30);
    engine::slideTo(level, 50);
    EXPECT_EQ(level->accessible().value, "Hard");
    EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_GAMEDATA_DIFFICUTY", 0), 3);
}

TEST_F(ControlsTest, TheResultPageOffersReplay) {
    openScreen();
    host_->advanceFrames(1);
    // The mate ends the game. Hint, Undo and Settings then stay in the list with the value
    // "unavailable" instead of dropping out of it.
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    host_->advance(1.0);
    EXPECT_EQ(namesOf(engine::reachableControls()),
              (std::vector<std::string>{"Menu", "Hint (unavailable)", "Undo (unavailable)",
                                        "Settings (unavailable)", "Previous page", "Review",
                                        "Replay", "Copy game", "Next page"}));
}

}  // namespace
