// Why a game ended and who won, at the three shapes of screen: a mate, a flag fall, a
// resignation and an agreed draw in both modes, a draw offer the computer declines and one it
// takes, the clock rows' names, the computer's "Thinking…", and a "5 + 2" game whose clocks gain
// two seconds a move, saved, resumed and exported. With PASSANT_TEST_SHOTS set to a folder the
// screens are written there to be looked at.
#include <algorithm>
#include <cstdlib>

#include "game_fixture.h"
#include "menus/question_popup.h"
#include "menus/settings_popup.h"
#include "menus/setup_scene.h"
#include "services/k_frameworks.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

struct ScreenShape {
    int width, height;
};

class GameEndTest : public GameTest, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    GameEndTest() {
        width_ = GetParam().width;
        height_ = GetParam().height;
    }

    void shot(const std::string& name) {
        const char* folder = std::getenv("PASSANT_TEST_SHOTS");
        if (folder == nullptr || *folder == '\0') return;
        host_->advanceFrames(1);
        host_->saveScreenshot(std::string(folder) + "/" + name + "_" + std::to_string(width_) +
                              "x" + std::to_string(height_) + ".png");
    }

    static bool contains(const Strings& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::string reasonLine() const {
        engine::Node* why =
            screen()->getPageList()->getItem(0)->findByName(PlayingScene::kResultReasonName);
        auto* label = dynamic_cast<engine::Label*>(why);
        return label == nullptr ? "" : label->getText();
    }

    // Through the in-game settings' button, then the first answer (yes) or the second.
    void endByWord(int tag, bool yes) {
        tapButton(screen()->getSettingsButton());
        host_->advance(0.1);
        engine::Node* button = screen()->findByTag(tag);
        ASSERT_NE(button, nullptr);
        tapButton(button);
        host_->advance(0.1);
        answer(yes);
    }
    void answer(bool first) {
        QuestionPopup* question = screen()->getQuestion();
        ASSERT_NE(question, nullptr);
        engine::Node* button = question->findByTag(first ? QuestionPopup::kTagFirstAnswer
                                                         : QuestionPopup::kTagSecondAnswer);
        ASSERT_NE(button, nullptr);
        // Its centre on the screen: the dialog may be turned.
        const engine::Size size = button->getContentSize();
        const engine::Vec2 at =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(at.x, at.y);
        host_->advance(0.1);
    }
    bool questionTurned() const {
        engine::Node* dialog = screen()->getQuestion()->findByName(QuestionPopup::kDialogName);
        return dialog != nullptr && dialog->getRotation() == 180;
    }
};

// Each way a game ends, with its page, its sound and what the statistics count.
TEST_P(GameEndTest, EveryEndSaysWhyAndCountsAsTheGameCountsIt) {
    struct Case {
        const char* name;
        int mode;
        const char* setup;  // a saved game to resume, "" for none
        enum { Mate, FlagFall, Resign, DrawAgreed } how;
        const char* message;
        const char* reason;
        Strings sounds;
        int won;  // matches won at level 2 by the end (against the computer)
    };
    const Case cases[] = {
        {"mate_two_players",
         2,
         "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6",
         Case::Mate,
         "White wins",
         "Checkmate",
         {"Win.mp3"},
         0},
        {"mate_computer",
         3,
         "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6",
         Case::Mate,
         "White wins",
         "Checkmate. You won",
         {"Win.mp3"},
         1},
        {"flag_two_players",
         2,
         "",
         Case::FlagFall,
         "Time over. Black wins",
         "On time",
         {"Win.mp3"},
         0},
        {"flag_computer",
         3,
         "",
         Case::FlagFall,
         "Time over. Black wins",
         "On time. The computer won",
         {"Lose.mp3"},
         0},
        {"resign_two_players", 2, "E2E4", Case::Resign, "White wins", "Resigned", {"Win.mp3"}, 0},
        {"resign_computer",
         3,
         "",
         Case::Resign,
         "Black wins",
         "Resigned. The computer won",
         {"Lose.mp3"},
         0},
        {"draw_two_players", 2, "", Case::DrawAgreed, "No Win.", "Draw agreed", {}, 0},
        {"draw_computer",
         3,
         "E2E4 E7E5 D2D4 D8G5 C1G5 F8E7",
         Case::DrawAgreed,
         "No Win.",
         "Draw agreed",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int played = game()->getTotalMatchsPlayed_AIMode(2);
        const int won = game()->getTotalMatchsWon_AIMode(2);
        storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
        storeInt("KEY_GAMEDATA_TIME_LIMIT", c.how == Case::FlagFall ? 5 : -1);
        if (*c.setup != '\0') saveGameOf(c.mode, c.setup);
        if (c.mode == 3) {
            openComputerScreen();
        } else {
            openScreen();
        }
        host_->advance(1.0);
        clearSounds();
        switch (c.how) {
            case Case::Mate:
                tapSquare("H5");
                tapSquare("F7");
                break;
            case Case::FlagFall:
                game()->setTimePlayer1(1);
                break;
            case Case::Resign:
                endByWord(SettingsPopup::kTagResign, true);
                break;
            case Case::DrawAgreed:
                endByWord(SettingsPopup::kTagOfferDraw, true);
                // Two players: the other side is asked and takes it.
                if (c.mode == 2) {
                    EXPECT_TRUE(questionTurned());
                    shot(std::string(c.name) + "_asked");
                    answer(true);
                }
                break;
        }
        host_->advance(1.2);
        ASSERT_FALSE(screen()->getGameRunning());
        EXPECT_TRUE(contains(resultTexts(), c.message)) << c.message;
        EXPECT_EQ(reasonLine(), c.reason);
        Strings sounds = effects();
        sounds.erase(
            std::remove_if(sounds.begin(), sounds.end(),
                           [](const std::string& s) { return s != "Win.mp3" && s != "Lose.mp3"; }),
            sounds.end());
        EXPECT_EQ(sounds, c.sounds);
        if (c.mode == 3) {
            EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(2), played + 1);
            EXPECT_EQ(game()->getTotalMatchsWon_AIMode(2), won + c.won);
        }
        // The export carries the result and why the game ended.
        const std::string pgn = screen()->gamePgn();
        EXPECT_NE(pgn.find(c.how == Case::FlagFall ? "[Termination \"time forfeit\"]"
                                                   : "[Termination \"normal\"]"),
                  std::string::npos)
            << pgn;
        shot(c.name);
    }
}

// The person asks the computer for a draw: taken where it stands worse, declined where it has
// won the person's queen; the game goes on after a no.
TEST_P(GameEndTest, TheComputerDeclinesADrawWhereItStandsBetter) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
    saveGameOf(3, "E2E4 D7D5 D1G4 C8G4");
    openComputerScreen();
    host_->advance(1.0);
    endByWord(SettingsPopup::kTagOfferDraw, true);
    ASSERT_NE(screen()->getQuestion(), nullptr);
    EXPECT_TRUE(contains(textsOf(screen()->getQuestion()), "The computer declines the draw."));
    EXPECT_FALSE(questionTurned());
    shot("draw_declined_computer");
    answer(true);
    EXPECT_EQ(screen()->getQuestion(), nullptr);
    EXPECT_TRUE(screen()->getGameRunning());
    play("B1", "C3");
    EXPECT_TRUE(screen()->getGameRunning());
}

// Two players: a resignation or an offer is asked of the side to move, turned to face Team 2
// across the device; the other side may decline; "No" changes nothing.
TEST_P(GameEndTest, TwoPlayersAreAskedFacingThem) {
    openScreen();
    host_->advance(1.0);
    endByWord(SettingsPopup::kTagResign, false);
    EXPECT_TRUE(screen()->getGameRunning());
    // Escape answers no.
    screen()->onResignCallback();
    ASSERT_NE(screen()->getQuestion(), nullptr);
    press("Escape");
    host_->advance(0.1);
    EXPECT_EQ(screen()->getQuestion(), nullptr);
    EXPECT_TRUE(screen()->getGameRunning());
    play("E2", "E4");
    // Black to move: its questions face it.
    tapButton(screen()->getSettingsButton());
    host_->advance(0.1);
    tapButton(screen()->findByTag(SettingsPopup::kTagOfferDraw));
    host_->advance(0.1);
    EXPECT_TRUE(questionTurned());
    shot("offer_by_black");
    answer(true);
    // White is asked, facing the bottom of the screen, and declines.
    EXPECT_FALSE(questionTurned());
    EXPECT_TRUE(contains(textsOf(screen()->getQuestion()), "Black offers a draw."));
    answer(false);
    EXPECT_EQ(screen()->getQuestion(), nullptr);
    EXPECT_TRUE(screen()->getGameRunning());
    play("E7", "E5");
    EXPECT_FALSE(game()->getTurn());
}

// Names beside the times: "You" and the level against the computer, the colours for two
// players; untimed rows carry the names alone and no "--".
TEST_P(GameEndTest, EveryClockRowNamesItsSide) {
    struct Case {
        int mode;
        bool team1White;
        int minutes;
        const char* team1;
        const char* team2;
        const char* control;
    };
    const Case cases[] = {
        {2, true, -1, "White", "Black", ""},
        {2, false, 5, "Black", "White", "5 + 0"},
        {3, true, 15, "You", "Master", "15 + 0"},
        {3, false, -1, "You", "Master", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.team1);
        storeInt("KEY_GAMEDATA_DIFFICUTY", 5);
        storeBool("KEY_GAMEDATA_COLOR", c.team1White);
        storeInt("KEY_GAMEDATA_TIME_LIMIT", c.minutes);
        if (c.mode == 3) {
            openComputerScreen();
        } else {
            openScreen();
        }
        EXPECT_EQ(screen()->getTeam1NameLabel()->getText(), c.team1);
        EXPECT_EQ(screen()->getTeam2NameLabel()->getText(), c.team2);
        const bool timed = c.minutes > 0;
        EXPECT_EQ(screen()->getTeam1ClockLabel()->isVisible(), timed);
        EXPECT_EQ(screen()->getTeam2ClockLabel()->isVisible(), timed);
        EXPECT_EQ(screen()->getTimeControlLabel()->getText(), c.control);
        EXPECT_FALSE(contains(textsOf(screen()->getClockBackground()), "--"));
        // The side to move stands out: its name bright, the other's dimmed.
        EXPECT_EQ(screen()->getTeam1NameLabel()->getOpacity(), 255);
        EXPECT_LT(screen()->getTeam2NameLabel()->getOpacity(), 160);
    }
}

// "Master" thinks for longer than a moment: its row says so until its move is played.
TEST_P(GameEndTest, TheComputersThinkingShowsAndGoesWithItsMove) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 5);
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openComputerScreen();
    host_->advance(1.0);
    tapSquare("E2");
    tapSquare("E4");
    engine::Label* mark = screen()->getThinkingMark();
    bool shown = false, shotTaken = false;
    for (int frame = 0; frame < 600 && game()->getVectorMoveUndo().size() < 2; ++frame) {
        host_->advanceFrames(1);
        if (mark->isVisible()) {
            shown = true;
            EXPECT_FALSE(screen()->getTeam2NameLabel()->isVisible());
            if (!shotTaken) shot("thinking");
            shotTaken = true;
        }
    }
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(screen()->getTeam2NameLabel()->isVisible());
}

// "5 + 2": each move gives its mover two seconds; the increment is saved with the game, comes
// back with it and stands in the exported TimeControl.
TEST_P(GameEndTest, AnIncrementIsAddedSavedResumedAndExported) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    storeInt("KEY_GAMEDATA_INCREMENT", 2);
    openScreen();
    EXPECT_EQ(screen()->getTimeControlLabel()->getText(), "5 + 2");
    host_->advance(3.0);
    const int white = game()->getTimePlayer1();
    tapSquare("E2");
    tapSquare("E4");
    EXPECT_EQ(game()->getTimePlayer1(), white + 2);
    EXPECT_EQ(screen()->getTeam1ClockLabel()->getText(), kFrameworks::intToTime(white + 2));
    host_->advance(1.2);
    const int black = game()->getTimePlayer2();
    EXPECT_LT(black, 300);
    play("E7", "E5");
    EXPECT_EQ(game()->getTimePlayer2(), black + 2);
    shot("increment");
    EXPECT_NE(screen()->gamePgn().find("[TimeControl \"300+2\"]"), std::string::npos);

    // Saved as the menu button saves it; set up for another control since, the game keeps its own.
    tapButton(screen()->getMenuButton());
    host_->advance(0.5);
    storeInt("KEY_GAMEDATA_INCREMENT", 10);
    storeInt("KEY_GAMEDATA_TIME_LIMIT", -1);
    openScreen();
    EXPECT_EQ(game()->getIncrementSeconds(), 2);
    EXPECT_NE(screen()->gamePgn().find("[TimeControl \"300+2\"]"), std::string::npos);
    EXPECT_EQ(game()->getTimePlayer2(), black + 2);
    EXPECT_EQ(screen()->getTimeControlLabel()->getText(), "5 + 2");
    const int resumed = game()->getTimePlayer1();
    tapSquare("D2");
    tapSquare("D4");
    EXPECT_EQ(game()->getTimePlayer1(), resumed + 2);
}

// The setup screen offers the increment under the time limit and writes the control beside it.
TEST_P(GameEndTest, TheSetupScreenShowsTheTimeControl) {
    storeInt("KEY_TIME_LIMIT", 25);
    storeInt("KEY_INCREMENT", 33);
    game()->setGameMode(gameModes::kAgainstComputer);
    SceneHandler::getInstance()->runSceneWithID(5);
    host_->advance(0.5);
    engine::Node* control = host_->getRunningScene()->findByName(SetupScene::kTimeControlName);
    auto* label = dynamic_cast<engine::Label*>(control);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "5 + 2");
    EXPECT_EQ(engine::PersistentStore::shared().getInt("KEY_GAMEDATA_INCREMENT", 0), 2);
    shot("setup");
}

INSTANTIATE_TEST_SUITE_P(ThreeShapes, GameEndTest,
                         ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2400},
                                           ScreenShape{1536, 2048}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace playtest
