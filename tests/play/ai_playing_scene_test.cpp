// The screen against the computer: statistics, upright pieces, the computer's turn, its
// castling, restored games, and whole games at every level played to the end by a seeded player.
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "game_fixture.h"
#include "play/computer_thinking.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class ComputerScreenTest : public GameTest {
  protected:
    static bool contains(const Strings& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(ComputerScreenTest, EveryScreenOpenedCountsAsAGamePlayedAtItsLevel) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
    openComputerScreen();
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(2), 1);
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(1), 0);
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(2), 0);

    // A resumed game counts once more.
    saveGameOf(3, "E2E4 E7E5");
    openComputerScreen();
    host_->advanceFrames(1);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 2u);
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(2), 2);
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(3), 0);
}

TEST_F(ComputerScreenTest, Team2StandsUprightAndTheComputerAnswersAfterThePause) {
    openComputerScreen();
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);
    clearSounds();
    tapSquare("E2");
    tapSquare("E4");
    float pause = 1.1f * screen()->getMoveDuration();
    host_->advance(pause - 0.05);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
    EXPECT_FALSE(screen()->getPlayerMayAct());
    host_->advance(0.1);
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    EXPECT_FALSE(screen()->getPlayerMayAct());
    // The computer's move sounds like a person's; its history entry joins the person's line.
    ASSERT_EQ(effects().size(), 3u);
    EXPECT_EQ(effects()[1], "move.wav");
    EXPECT_TRUE(effects()[2] == "move.wav" || effects()[2] == "capture.wav") << effects()[2];
    ASSERT_EQ(historyLines().size(), 1u);
    EXPECT_EQ(historyLines()[0].size(), 3u);

    waitForPerson();
    EXPECT_TRUE(screen()->getPlayerMayAct());
    EXPECT_FALSE(game()->getTurn());
    expectSpritesMatchBoard();
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);
}

TEST_F(ComputerScreenTest, ThePersonsMateIsAWonMatch) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 3);
    saveGameOf(3, "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6");
    openComputerScreen();
    clearSounds();
    play("H5", "F7");
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_TRUE(contains(resultTexts(), "White wins"));
    EXPECT_EQ(effects(), (Strings{"touch.wav", "check.wav", "Win.mp3"}));
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(3), 1);
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(3), 1);
}

TEST_F(ComputerScreenTest, ARestoredGameWithTheComputerToMoveGoesOnWithItsMove) {
    // Saved in the pause after the person's move; the computer mates at once.
    saveGameOf(3, "F2F3 E7E5 G2G4");
    openComputerScreen();
    EXPECT_TRUE(game()->getTurn());
    EXPECT_FALSE(screen()->getPlayerMayAct());
    clearSounds();
    tapSquare("E1");  // the person cannot act before the computer has moved
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);

    waitForPerson();
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(codeAt("H4"), QUEEN + TEAM_2_OFFSET);
    EXPECT_TRUE(contains(resultTexts(), "Black wins"));
    EXPECT_EQ(effects(), (Strings{"check.wav", "Lose.mp3"}));
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(1), 0);
    EXPECT_EQ(historyLines(),
              (std::vector<Strings>{{"1.", "F2xF3", "E7xE5"}, {"2.", "G2xG4", "D8xH4"}}));
}

TEST_F(ComputerScreenTest, TheComputersMessageWhenItHasNoMoveLeft) {
    // Team 2 is mated but it is the computer's turn: AITurn finds no move. (A saved game like this
    // is not resumed, so the position is set up under the open screen.)
    openComputerScreen();
    waitForPerson();
    playInGameState("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    computerScreen()->AITurn();
    waitForPerson();
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_TRUE(contains(resultTexts(), "White win."));
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(1), 1);
}

TEST_F(ComputerScreenTest, ARestoredHistoryShowsACastlingAsTheKingsMove) {
    saveGameOf(3, "E2E4 E7E5 G1F3 G8F6 F1C4 F8C5 O-O O-O");
    openComputerScreen();
    EXPECT_EQ(historyLines()[3], (Strings{"4.", "E1xG1", "E8xG8"}));
    EXPECT_EQ(codeAt("G8"), KING + TEAM_2_OFFSET);
    expectSpritesMatchBoard();
    // Only the kings have pictures in the castling line, and nothing reached a captured row.
    engine::Widget* line = screen()->getHistoryList()->getItem(3);
    for (int tag : {PlayingScene::kTagTeam1Entry, PlayingScene::kTagTeam2Entry}) {
        engine::Node* entry = line->getChildByTag(tag);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->getChildByTag(PlayingScene::kTagMovedPicture), nullptr);
        EXPECT_EQ(entry->getChildByTag(PlayingScene::kTagCapturedPicture), nullptr);
    }
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam1Row()).empty());
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam2Row()).empty());

    // Undo takes back both castlings: kings and rooks return.
    tapUndo();
    EXPECT_EQ(codeAt("E1"), KING);
    EXPECT_EQ(codeAt("H1"), ROOK);
    EXPECT_EQ(codeAt("E8"), KING + TEAM_2_OFFSET);
    EXPECT_EQ(codeAt("H8"), ROOK + TEAM_2_OFFSET);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().size(), 3u);
}

TEST_F(ComputerScreenTest, TheComputersCastlingMovesKingAndRookAndIsTakenBack) {
    // A position in which the computer at level 2 castles whatever its random choice among
    // near-best moves: after 12. h3 its knight is attacked and castling is its best move.
    storeInt("KEY_GAMEDATA_DIFFICUTY", 2);
    saveGameOf(3,
               "G2G3 C7C6 A2A4 D8B6 A4A5 B6D4 G3G4 E7E6 C2C3 D4F4 E2E3 F8C5 D1B3 F4F2 E1F2 G8H6 "
               "B3E6 F7E6 F2G2 H6G4 E3E4 C5D6");
    openComputerScreen();
    Snapshot before = snapshot();
    tapSquare("H2");
    tapSquare("H3");
    waitForPerson();
    std::vector<MoveUndo*> records = game()->getVectorMoveUndo();
    ASSERT_EQ(records.size(), before.records + 2);
    ASSERT_TRUE(isCastlingRecord(*records.back()));
    ASSERT_EQ(records.back()->toRow, KING_SIDE_MARK);

    EXPECT_EQ(codeAt("G8"), KING + TEAM_2_OFFSET);
    EXPECT_EQ(codeAt("F8"), ROOK + TEAM_2_OFFSET);
    expectSpritesMatchBoard();
    EXPECT_EQ(screen()->getTeam2King(), pieceOn("G8"));
    EXPECT_EQ(historyLines().back(), (Strings{"12.", "H2xH3", "E8xG8"}));
    // The computer's last move stays marked on the king's square.
    EXPECT_EQ(screen()->getTeam2LastMoveMarker()->getOpacity(), 255);
    EXPECT_NEAR(screen()->getTeam2LastMoveMarker()->getPositionX(), centreOf(square("G8")).x, 0.01);

    tapUndo();
    expectSameAs(before);
    EXPECT_EQ(pieceOn("E8"), screen()->getTeam2King());
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);
}

// "Expert" and "Master" think beside the frame loop: frames go on, undo is refused, and the
// move lands on the frame loop once chosen, in the same frame in every headless run.
class ThinkingTest : public ComputerScreenTest {
  protected:
    // The person plays E2E4 at the level; the computer starts thinking. Returns the frames it
    // thought and the computer's move as a record text.
    std::pair<int, std::string> answerToE4(int level, bool sleepBetweenFrames) {
        storeInt("KEY_GAMEDATA_DIFFICUTY", level);
        openComputerScreen();
        tapSquare("E2");
        tapSquare("E4");
        host_->advance(1.1f * screen()->getMoveDuration() + 0.05);
        int frames = 0;
        while (computerScreen()->isThinking() && frames < 6000) {
            EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
            EXPECT_FALSE(screen()->getPlayerMayAct());
            tapUndo();
            host_->advanceFrames(1);
            if (sleepBetweenFrames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++frames;
        }
        std::vector<MoveUndo*> records = game()->getVectorMoveUndo();
        EXPECT_EQ(records.size(), 2u);
        if (records.size() != 2) return {frames, ""};
        waitForPerson();
        EXPECT_TRUE(screen()->getPlayerMayAct());
        expectSpritesMatchBoard();
        return {frames, GameData::convertMoveUndoToString(records[1])};
    }
    void TearDown() override {
        ComputerThinking::resetPacing();
        ComputerScreenTest::TearDown();
    }
};

TEST_F(ThinkingTest, CountedSlicesRepeatFrameForFrame) {
    for (int level : {4, 5}) {
        std::pair<int, std::string> first = answerToE4(level, false);
        std::pair<int, std::string> second = answerToE4(level, false);
        EXPECT_EQ(first, second) << level;
        // Expert's four plies may take a frame; Master's search spreads over many.
        if (level == 5) {
            EXPECT_GT(first.first, 10);
        }
    }
}

TEST_F(ThinkingTest, AWorkerThreadThinksWhileFramesGoOn) {
    ComputerThinking::setPacing(ComputerThinking::Pacing::WorkerThread);
    std::pair<int, std::string> answer = answerToE4(5, true);
    EXPECT_GT(answer.first, 3);
    EXPECT_EQ(answer.second.size(), 6u);
}

TEST_F(ThinkingTest, LeavingWhileTheComputerThinksStopsIt) {
    for (ComputerThinking::Pacing pacing :
         {ComputerThinking::Pacing::WorkerThread, ComputerThinking::Pacing::CountedSlices}) {
        ComputerThinking::setPacing(pacing);
        storeInt("KEY_GAMEDATA_DIFFICUTY", 5);
        openComputerScreen();
        tapSquare("E2");
        tapSquare("E4");
        host_->advance(1.1f * screen()->getMoveDuration() + 0.05);
        ASSERT_TRUE(computerScreen()->isThinking());
        host_->advanceFrames(2);
        SceneHandler::getInstance()->runSceneWithID(1);
        host_->advanceFrames(2);
        EXPECT_EQ(screen(), nullptr);
    }
}

struct Level {
    const char* name;
    int level;
};

class WholeGameTest : public ComputerScreenTest, public ::testing::WithParamInterface<Level> {};

TEST_P(WholeGameTest, ASeededPlayerPlaysToTheEnd) {
    const Level& c = GetParam();
    storeInt("KEY_GAMEDATA_DIFFICUTY", c.level);
    openComputerScreen();
    do_srand48(c.level);
    std::mt19937 random(c.level);
    int moves = 0;
    while (screen()->getGameRunning() && moves < 400) {
        ASSERT_TRUE(screen()->getPlayerMayAct());
        ASSERT_FALSE(game()->getTurn());
        ASSERT_TRUE(playRandomMove(random));
        ++moves;
        waitForPerson();
    }
    ASSERT_FALSE(screen()->getGameRunning()) << "no end after " << moves << " moves";
    // The winners' celebration is over: every sprite stands on its square.
    host_->advance(10);
    expectSpritesMatchBoard();

    Strings ends = {"White wins", "Black wins", "No Win.", "White win."};
    Strings result = resultTexts();
    bool known = std::any_of(ends.begin(), ends.end(),
                             [&](const std::string& end) { return contains(result, end); });
    EXPECT_TRUE(known);
    bool personWon = contains(result, "White wins") || contains(result, "White win.");
    EXPECT_EQ(game()->getTotalMatchsPlayed_AIMode(c.level), 1);
    EXPECT_EQ(game()->getTotalMatchsWon_AIMode(c.level), personWon ? 1 : 0);
    // Every half-move is in the history: lines of two entries, the last one perhaps of one.
    std::size_t records = game()->getVectorMoveUndo().size();
    EXPECT_EQ(historyLines().size(), (records + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, WholeGameTest,
                         ::testing::Values(Level{"Easy", 1}, Level{"Normal", 2}, Level{"Hard", 3},
                                           Level{"Expert", 4}, Level{"Master", 5}),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace playtest
