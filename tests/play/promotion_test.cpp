// Promotion by taps: with the setting on, a pawn on the last row asks for its piece; off, it
// becomes a queen at once.
#include "game_fixture.h"
#include "rules/attacks.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

// White's f-pawn walks to f7 with the black king on e7; f7xg8 promotes next to it.
const char* const kToG8 = "E2E4 D7D5 E4D5 E7E6 D5E6 E8E7 E6F7 A7A6";

class PromotionTest : public GameTest {
  protected:
    void openWithChoice(bool on) {
        storeBool("KEY_CHOOSE_PROMOTION", on);
        storeInt("KEY_GAMEDATA_TIME_LIMIT", 5);
        openScreen();
    }
    // The picture the history shows for what the pawn of the newest line became.
    int promotedPictureOf(int line, int entryTag) const {
        engine::Node* entry = screen()->getHistoryList()->getItem(line)->getChildByTag(entryTag);
        if (entry == nullptr) return -1;
        auto* icon =
            static_cast<ChessMan*>(entry->getChildByTag(PlayingScene::kTagPromotedPicture));
        return icon == nullptr ? 0 : icon->getValue();
    }
    ChessMan* choiceOn(const char* name) const {
        for (ChessMan* choice : screen()->getPromotionChoices()) {
            if (choice->getIndex() == square(name)) return choice;
        }
        return nullptr;
    }
};

TEST_F(PromotionTest, KnightChosenByTapsChecksAsAKnightAndSurvivesSaveResumeAndUndo) {
    openWithChoice(true);
    playAll(kToG8);
    tapSquare("F7");
    tapSquare("G8");
    ASSERT_NE(screen()->getPromotionPicker(), nullptr);
    // Queen, rook, bishop, knight down the column from the promotion square, all white and
    // upright for the player at the bottom; nothing has moved yet and the clock runs on.
    const char* squares[] = {"G8", "G7", "G6", "G5"};
    const int8_t kinds[] = {QUEEN, ROOK, BISHOP, KNIGHT};
    for (int i = 0; i < 4; ++i) {
        ChessMan* choice = choiceOn(squares[i]);
        ASSERT_NE(choice, nullptr) << squares[i];
        EXPECT_EQ(choice->getValue(), kinds[i]);
        EXPECT_EQ(choice->getRotation(), 0);
    }
    EXPECT_EQ(codeAt("F7"), PAWN);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 8u);
    int clock = game()->getTimePlayer1();
    host_->advance(2.0);
    EXPECT_EQ(game()->getTimePlayer1(), clock - 2);

    // A tap beside the picker cancels the move.
    tapSquare("B3");
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_TRUE(screen()->getMoveBlocks().empty());
    EXPECT_EQ(codeAt("F7"), PAWN);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 8u);

    tapSquare("F7");
    tapSquare("G8");
    clearSounds();
    tapSquare("G5");
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    // The knight gives check.
    EXPECT_EQ(effects(), Strings{"check.wav"});
    EXPECT_EQ(codeAt("G8"), KNIGHT);
    EXPECT_TRUE(kingInCheck(game()->getChessBroad(), TEAM_2));
    EXPECT_NE(screen()->getTeam2King()->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    host_->advance(1.2);
    expectSpritesMatchBoard();
    EXPECT_EQ(pieceOn("G8")->getFrameName(), "item_chess_knights_white.png");
    EXPECT_EQ(historyLines().back(), (Strings{"5.", "F7xG8"}));
    EXPECT_EQ(promotedPictureOf(4, PlayingScene::kTagTeam1Entry), KNIGHT);
    EXPECT_EQ(game()->getVectorMoveUndo().back()->promotion, KNIGHT);

    // Saved and resumed, the knight is still a knight, on the board and in the history.
    game()->saveGame();
    openScreen();
    EXPECT_EQ(codeAt("G8"), KNIGHT);
    EXPECT_TRUE(game()->getTurn());
    expectSpritesMatchBoard();
    EXPECT_EQ(promotedPictureOf(4, PlayingScene::kTagTeam1Entry), KNIGHT);

    // Undo turns it back into the pawn and gives the black knight back.
    tapUndo();
    EXPECT_EQ(codeAt("F7"), PAWN);
    EXPECT_EQ(codeAt("G8"), KNIGHT + TEAM_2_OFFSET);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().size(), 4u);
}

TEST_F(PromotionTest, WithoutTheSettingTheTapGivesAQueenAtOnce) {
    openWithChoice(false);
    playAll(kToG8);
    tapSquare("F7");
    tapSquare("G8");
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    EXPECT_EQ(codeAt("G8"), QUEEN);
    host_->advance(1.2);
    expectSpritesMatchBoard();
    EXPECT_EQ(promotedPictureOf(4, PlayingScene::kTagTeam1Entry), QUEEN);
    EXPECT_EQ(game()->getVectorMoveUndo().back()->promotion, 0);
}

TEST_F(PromotionTest, TheOtherPlayerChoosesUpsideDownAndButtonsCloseThePicker) {
    openWithChoice(true);
    playAll("A2A3 B7B5 A3A4 B5B4 A4A5 B4B3 A5A6 B3C2 G1F3");
    tapSquare("C2");
    tapSquare("B1");
    ASSERT_NE(screen()->getPromotionPicker(), nullptr);
    const char* squares[] = {"B1", "B2", "B3", "B4"};
    for (const char* name : squares) {
        ChessMan* choice = choiceOn(name);
        ASSERT_NE(choice, nullptr) << name;
        EXPECT_TRUE(isTeam_2(choice->getValue()));
        EXPECT_EQ(choice->getRotation(), -180);
    }
    // The hint starts afresh; the picker goes with the move it waited for.
    tapHint();
    EXPECT_EQ(screen()->getPromotionPicker(), nullptr);
    EXPECT_EQ(codeAt("C2"), PAWN + TEAM_2_OFFSET);
    tapSquare("C2");
    tapSquare("B1");
    tapSquare("B2");  // the rook
    EXPECT_EQ(codeAt("B1"), ROOK + TEAM_2_OFFSET);
    host_->advance(1.2);
    expectSpritesMatchBoard();
    EXPECT_EQ(promotedPictureOf(4, PlayingScene::kTagTeam2Entry), ROOK + TEAM_2_OFFSET);
}

TEST_F(PromotionTest, AgainstTheComputerItsPromotionIsAQueen) {
    storeBool("KEY_CHOOSE_PROMOTION", true);
    openComputerScreen();
    // The computer's pawn on b2 steps to b1, as a queen whatever the setting.
    Board* board = game()->getChessBroad();
    for (int index = 0; index < 64; ++index) setPieceAt(board, index / 8, index % 8, 0);
    setPieceAt(board, 0, 7, KING);
    setPieceAt(board, 7, 4, KING + TEAM_2_OFFSET);
    setPieceAt(board, 1, 1, PAWN + TEAM_2_OFFSET);
    game()->setTurn(true);
    Move* move = game()->getComputeMove(TEAM_2);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->promotion, 0);
    EXPECT_EQ(game()->getVectorMoveUndo().back()->promotion, 0);
    destroyMove(move);
}

}  // namespace
}  // namespace playtest
