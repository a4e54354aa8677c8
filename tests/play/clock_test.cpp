// The player clocks: "--" without a limit, mm:ss with one, the tick of the side to move, and the
// flag fall with its messages, winners and sounds.
#include <algorithm>

#include "game_fixture.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

// The tests read the clocks as text on the screen and the seconds behind them from the game state.
class ClockTest : public GameTest {
  protected:
    std::string team1Text() const { return screen()->getTeam1ClockLabel()->getText(); }
    std::string team2Text() const { return screen()->getTeam2ClockLabel()->getText(); }

    // Holds only when each piece of the list runs an action, as still holds only when none does,
    // so a mixed list is neither. An empty list satisfies both.
    static bool jumping(const ChessManList& pieces) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [](ChessMan* man) { return man->getNumberOfRunningActions() > 0; });
    }
    static bool still(const ChessManList& pieces) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [](ChessMan* man) { return man->getNumberOfRunningActions() == 0; });
    }
    static bool contains(const Strings& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// Untimed rows carry their sides' names alone: no time, no "--".
TEST_F(ClockTest, WithoutALimitTheRowsShowTheNamesAndNeverRun) {
    openScreen();
    EXPECT_EQ(team1Text(), "");
    EXPECT_EQ(team2Text(), "");
    EXPECT_FALSE(screen()->getTeam1ClockLabel()->isVisible());
    EXPECT_EQ(screen()->getTeam1NameLabel()->getText(), "White");
    EXPECT_EQ(screen()->getTeam2NameLabel()->getText(), "Black");
    host_->advance(3);
    play("E2", "E4");
    host_->advance(3);
    EXPECT_EQ(game()->getTimePlayer1(), -60);
    EXPECT_EQ(game()->getTimePlayer2(), -60);
    EXPECT_EQ(team1Text(), "");
    EXPECT_EQ(team2Text(), "");
}

// A limit of 0 is no limit, and a resumed clock of 0 does not run: neither loses after a second.
TEST_F(ClockTest, ALimitOfZeroIsNoLimit) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 0);
    openScreen();
    host_->advance(3);
    EXPECT_EQ(team1Text(), "");
    EXPECT_EQ(team2Text(), "");
    play("E2", "E4");
    host_->advance(3);
    EXPECT_TRUE(screen()->getGameRunning());
}

TEST_F(ClockTest, OnlyTheClockOfTheSideToMoveRunsFromTheMomentTheTurnPasses) {
    // The limit counts minutes and has to be stored before the screen opens: 5 shows as 05:00 and
    // runs down from 300 seconds.
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openScreen();
    EXPECT_EQ(team1Text(), "05:00");
    EXPECT_EQ(team2Text(), "05:00");

    host_->advance(1.0);
    EXPECT_EQ(team1Text(), "04:59");
    EXPECT_EQ(team2Text(), "05:00");

    // The turn passes when the move is made; the pause after it is Team 2's time.
    tapSquare("E2");
    tapSquare("E4");
    host_->advance(3.0);
    // Team 1 used one second, 300 - 1 = 299, and stops there. Team 2 is charged for all three
    // seconds since the tap on E4, 300 - 3 = 297; a turn passed only after the pause would leave
    // it more.
    EXPECT_EQ(game()->getTimePlayer1(), 299);
    EXPECT_EQ(team1Text(), "04:59");
    EXPECT_EQ(game()->getTimePlayer2(), 297);
    EXPECT_EQ(team2Text(), "04:57");
}

TEST_F(ClockTest, TheClocksStandBesideKingsOfTheirTeamsColours) {
    storeBool("KEY_GAMEDATA_COLOR", false);
    openScreen();
    engine::Sprite* clock = screen()->getClockBackground();
    float h = host_->getVisibleSize().height;
    EXPECT_NEAR(clock->getPositionX(), 768 - clock->getContentSize().width / 2 - 25, 0.01);
    EXPECT_NEAR(clock->getPositionY(), 0.95f * h, 0.01);
    EXPECT_EQ(clock->getLocalZOrder(), 5);

    std::vector<std::string> kings;
    for (engine::Node* child : clock->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // The turn marker is a sprite among the same children and would otherwise be listed with
        // the kings.
        if (sprite != nullptr && sprite != screen()->getTurnMarker())
            kings.push_back(sprite->getFrameName());
    }
    // Team 1 plays black here: its king is the upper picture.
    EXPECT_EQ(kings, (Strings{"item_chess_king_black.png", "item_chess_king_white.png"}));
    EXPECT_GT(screen()->getTeam1ClockLabel()->getPositionY(),
              screen()->getTeam2ClockLabel()->getPositionY());
}

// The message names the winner by colour and team2Wins by team, so a row ties the two together:
// with humanColor false Team 1 is black, and when it falls the winner is White, which is Team 2.
struct FlagFall {
    const char* name;
    bool humanColor;
    bool team2Falls;
    const char* message;
    bool team2Wins;
};

class FlagFallTest : public ClockTest, public ::testing::WithParamInterface<FlagFall> {};

TEST_P(FlagFallTest, EndsTheGameWithItsMessageAndTheWinnersJump) {
    const FlagFall& c = GetParam();
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    storeBool("KEY_GAMEDATA_COLOR", c.humanColor);
    openScreen();
    // Only the clock of the side to move runs, so Team 1 has to move before Team 2's can fall. E2
    // to E4 is Team 1's move in either colour.
    if (c.team2Falls) play("E2", "E4");
    if (c.team2Falls) {
        game()->setTimePlayer2(2);
    } else {
        game()->setTimePlayer1(2);
    }
    // Drops the sounds made so far, so that effects() holds only what the flag fall plays.
    clearSounds();
    // The clock set to 2 reaches 0 at the second tick, without waiting out the five minutes.
    host_->advance(2.0);

    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_TRUE(contains(resultTexts(), c.message)) << c.message;
    EXPECT_EQ(c.team2Falls ? team2Text() : team1Text(), "00:00");
    EXPECT_EQ(effects(), Strings{"Win.mp3"});
    EXPECT_TRUE(jumping(c.team2Wins ? screen()->getTeam2Pieces() : screen()->getTeam1Pieces()));
    EXPECT_TRUE(still(c.team2Wins ? screen()->getTeam1Pieces() : screen()->getTeam2Pieces()));

    // Nothing ticks after the end.
    int team1 = game()->getTimePlayer1(), team2 = game()->getTimePlayer2();
    host_->advance(3.0);
    EXPECT_EQ(game()->getTimePlayer1(), team1);
    EXPECT_EQ(game()->getTimePlayer2(), team2);
}

// The lambda makes the name of a row the suffix of its test, so the names must differ and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    BothClocksBothColours, FlagFallTest,
    ::testing::Values(FlagFall{"Team1WhiteFalls", true, false, "Time over. Black wins", true},
                      FlagFall{"Team1BlackFalls", false, false, "Time over. White wins", true},
                      FlagFall{"Team2BlackFalls", true, true, "Time over. White wins", false},
                      FlagFall{"Team2WhiteFalls", false, true, "Time over. Black wins", false}),
    [](const ::testing::TestParamInfo<FlagFall>& info) { return std::string(info.param.name); });

TEST_F(ClockTest, AgainstTheComputerTheComputersFlagFallIsAWonMatch) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
    openComputerScreen();
    // The computer's clock runs from the person's move on; here it falls in the pause before
    // the computer's turn.
    host_->advance(0.9);
    tapSquare("E2");
    tapSquare("E4");
    game()->setTimePlayer2(1);
    clearSounds();
    // The tick does not start afresh with a move: 0.9 + 0.2 = 1.1 seconds crosses a whole second,
    // which takes Team 2's last one although its turn is only just beginning.
    host_->advance(0.2);
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_TRUE(contains(resultTexts(), "Time over. White wins"));
    EXPECT_EQ(effects(), Strings{"Win.mp3"});
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(2), 1);

    // The pause still runs out, and the computer does not move any more.
    host_->advance(2.0);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
}

TEST_F(ClockTest, AgainstTheComputerThePersonsFlagFallIsALoss) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openComputerScreen();
    game()->setTimePlayer1(1);
    clearSounds();
    host_->advance(1.0);
    EXPECT_TRUE(contains(resultTexts(), "Time over. Black wins"));
    // Against the computer the sound follows the person's result; between two players Win.mp3
    // plays whichever side falls.
    EXPECT_EQ(effects(), Strings{"Lose.mp3"});
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(1), 0);
}

TEST_F(ClockTest, AFlagFallPutsDownAPickedUpPiece) {
    storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
    openComputerScreen();
    host_->advance(1.0);
    tapSquare("E2");
    // Without these two asserts the checks at the end would pass even if the tap had picked
    // nothing up.
    ASSERT_NE(screen()->getSelectedPiece(), nullptr);
    ASSERT_FALSE(screen()->getMoveBlocks().empty());
    game()->setTimePlayer1(1);
    host_->advance(1.0);
    EXPECT_TRUE(contains(resultTexts(), "Time over. Black wins"));
    // No selection ring or destination left on the finished board.
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_EQ(screen()->getChoiceBlock(), nullptr);
    EXPECT_TRUE(screen()->getMoveBlocks().empty());
}

TEST_F(ClockTest, AFlagFallIsADrawWhenTheOtherSideCannotMate) {
    struct Case {
        const char* position;  // what the side whose time is left keeps besides its king
        int8_t code;
        bool draw;
    };
    const Case cases[] = {{"bare king", 0, true},
                          {"king and knight", KNIGHT + TEAM_2_OFFSET, true},
                          {"king and bishop", BISHOP + TEAM_2_OFFSET, true},
                          {"king and pawn", PAWN + TEAM_2_OFFSET, false}};
    for (const Case& c : cases) {
        storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
        openComputerScreen();
        // The person keeps a rook and the clock of its side falls.
        Board* board = game()->getChessBroad();
        for (int index = 0; index < 64; ++index) setPieceAt(board, index / 8, index % 8, 0);
        setPieceAt(board, 0, 4, KING);
        setPieceAt(board, 0, 0, ROOK);
        setPieceAt(board, 7, 4, KING + TEAM_2_OFFSET);
        if (c.code != 0) setPieceAt(board, 6, 2, c.code);
        game()->setTimePlayer1(1);
        clearSounds();
        host_->advance(1.0);
        EXPECT_FALSE(screen()->getGameRunning()) << c.position;
        if (c.draw) {
            EXPECT_EQ(resultTexts(), (Strings{"No Win.", "Insufficient material"})) << c.position;
            EXPECT_TRUE(effects().empty()) << c.position;
        } else {
            EXPECT_EQ(resultTexts(),
                      (Strings{"Time over. Black wins", "On time. The computer won"}))
                << c.position;
        }
    }
    // A draw against the computer counts as played, never as won.
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(1), 4);
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(1), 0);
}

}  // namespace
}  // namespace playtest
