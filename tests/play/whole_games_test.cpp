// Whole games played by taps on the two-player screen: both mates, a stalemate, a repetition.
#include "engine/actions.h"
#include "play_fixture.h"
#include "rules/attacks.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class WholeGameTest : public PlayScreenTest {};

TEST_F(WholeGameTest, ScholarsMateEndsWithWhiteWins) {
    openScreen();
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6");
    EXPECT_TRUE(screen()->getGameRunning());
    clearSounds();

    tapSquare("H5");
    tapSquare("F7");
    // The mate is a capture and a check: the check's sound wins.
    EXPECT_EQ(effects(), (Strings{"touch.wav", "check.wav", "Win.mp3"}));
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(resultTexts(), Strings{"White wins"});
    EXPECT_EQ(screen()->getPageIndex(), 0);
    // The winners jump, the losers do not.
    for (ChessMan* man : screen()->getTeam1Pieces()) EXPECT_GT(man->getNumberOfRunningActions(), 0);
    ChessMan* blackRook = pieceOn("A8");
    ASSERT_NE(blackRook, nullptr);
    EXPECT_EQ(blackRook->getNumberOfRunningActions(), 0);
    // The mated king is in check and swings.
    ASSERT_NE(screen()->getTeam2King(), nullptr);
    EXPECT_NE(screen()->getTeam2King()->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    // The celebration lasts 8 s.
    host_->advance(8.5);

    EXPECT_EQ(codeAt("F7"), QUEEN);
    EXPECT_EQ(codeAt("H5"), 0);
    expectSpritesMatchBoard();
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()), (std::vector<int>{PAWN + TEAM_2_OFFSET}));
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam1Row()).empty());
    EXPECT_EQ(historyLines(), (std::vector<Strings>{{"1.", "E2xE4", "E7xE5"},
                                                    {"2.", "F1xC4", "B8xC6"},
                                                    {"3.", "D1xH5", "G8xF6"},
                                                    {"4.", "H5xF7"}}));
    // The capture is drawn with the mover's and the captured piece's pictures.
    engine::Node* entry =
        screen()->getHistoryList()->getItem(3)->getChildByTag(PlayingScene::kTagTeam1Entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(
        static_cast<ChessMan*>(entry->getChildByTag(PlayingScene::kTagMovedPicture))->getValue(),
        QUEEN);
    EXPECT_EQ(
        static_cast<ChessMan*>(entry->getChildByTag(PlayingScene::kTagCapturedPicture))->getValue(),
        PAWN + TEAM_2_OFFSET);

    // The board ignores every tap from now on.
    clearSounds();
    tapSquare("E8");
    tapSquare("A2");
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
}

TEST_F(WholeGameTest, FoolsMateEndsWithBlackWinsAndTeam2JumpsDown) {
    openScreen();
    playAll("F2F3 E7E5 G2G4");
    clearSounds();
    tapSquare("D8");
    tapSquare("H4");
    EXPECT_EQ(effects(), (Strings{"touch.wav", "check.wav", "Win.mp3"}));
    EXPECT_EQ(resultTexts(), Strings{"Black wins"});

    // Pieces on even columns jump at once, downwards on the screen.
    ChessMan* rook = pieceOn("A8");
    ASSERT_NE(rook, nullptr);
    float rest = rook->getPositionY();
    host_->advance(0.25);
    EXPECT_LT(rook->getPositionY(), rest - 1);
    // Pieces on odd columns wait first.
    ChessMan* knight = pieceOn("B8");
    ASSERT_NE(knight, nullptr);
    EXPECT_NEAR(knight->getPositionY(), centreOf(square("B8")).y, 0.01);
    host_->advance(9);
    EXPECT_NEAR(rook->getPositionY(), rest, 0.01);
    expectSpritesMatchBoard();
}

TEST_F(WholeGameTest, MatedSideNamedByColourWhenTeam1IsBlack) {
    engine::PersistentStore::shared().setBool("KEY_GAMEDATA_COLOR", false);
    openScreen();
    EXPECT_EQ(pieceOn("E1")->getFrameName(), "item_chess_king_black.png");
    EXPECT_EQ(pieceOn("A7")->getFrameName(), "item_chess_pawns_white.png");
    playAll("F2F3 E7E5 G2G4 D8H4");
    EXPECT_EQ(resultTexts(), Strings{"White wins"});
}

TEST_F(WholeGameTest, StalemateIsNoWinWithoutSoundOrJumps) {
    openScreen();
    // Sam Loyd's ten-move stalemate.
    playAll(
        "E2E3 A7A5 D1H5 A8A6 H5A5 H7H5 H2H4 A6H6 A5C7 F7F6 C7D7 E8F7 D7B7 D8D3 B7B8 D3H7 B8C8 "
        "F7G6");
    clearSounds();
    tapSquare("C8");
    tapSquare("E6");
    EXPECT_EQ(effects(), (Strings{"touch.wav", "move.wav"}));
    EXPECT_FALSE(kingInCheck(game()->getChessBroad(), TEAM_2));
    EXPECT_EQ(resultTexts(), (Strings{"No Win.", "Stalemate"}));
    EXPECT_FALSE(screen()->getGameRunning());
    host_->advance(0.6);
    for (const ChessManList* list : {&screen()->getTeam1Pieces(), &screen()->getTeam2Pieces()}) {
        for (ChessMan* man : *list) EXPECT_EQ(man->getNumberOfRunningActions(), 0);
    }
    // The stalemating move stays marked on the result page, Black's before it does not.
    EXPECT_EQ(screen()->getTeam1LastMoveMarker()->getOpacity(), 255);
    EXPECT_EQ(screen()->getTeam1LastMoveMarker()->getPosition(), centreOf(square("E6")));
    EXPECT_EQ(screen()->getTeam2LastMoveMarker()->getOpacity(), 0);
}

TEST_F(WholeGameTest, KnightsShufflingBackAndForthIsARepetitionDraw) {
    openScreen();
    // Repeated moves with a pawn move between them repeat no position three times.
    playAll("G1F3 G8F6 F3G1 F6G8 A2A3 A7A6 G1F3 G8F6 F3G1 F6G8 G1F3 G8F6");
    EXPECT_TRUE(screen()->getGameRunning());
    openScreen();
    // The start stands for the third time after eight half-moves.
    playAll("G1F3 G8F6 F3G1 F6G8 G1F3 G8F6 F3G1");
    EXPECT_TRUE(screen()->getGameRunning());
    clearSounds();
    tapSquare("F6");
    tapSquare("G8");
    EXPECT_EQ(effects(), (Strings{"touch.wav", "move.wav"}));
    EXPECT_EQ(resultTexts(), (Strings{"No Win.", "Threefold repetition"}));
    EXPECT_FALSE(game()->getTurn());
    host_->advance(1.2);
    EXPECT_EQ(historyLines().size(), 4u);
    expectSpritesMatchBoard();
}

TEST_F(WholeGameTest, CheckedKingSwingsUntilItIsSafeThenRestsUpsideDown) {
    openScreen();
    playAll("E2E4 D7D5");
    tapSquare("F1");
    tapSquare("B5");
    ChessMan* king = screen()->getTeam2King();
    ASSERT_NE(king, nullptr);
    EXPECT_NE(king->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    EXPECT_EQ(screen()->getTeam1King()->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    host_->advance(0.05);
    EXPECT_NE(king->getRotation(), -180);
    host_->advance(1.2);
    // Still in check after the pause: the warning goes on until a move ends it.
    EXPECT_NE(king->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    tapSquare("C7");
    tapSquare("C6");
    EXPECT_EQ(king->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    EXPECT_EQ(king->getRotation(), -180);
}

TEST_F(WholeGameTest, DamagedSavedGameOpensANewGame) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setBool("HAVE_SAVE_GAME", true);
    store.setString("SAVE_CHESS_BROAD", "not a board");
    store.setString("SAVE_MOVE_UNDO", "\x01\x02garbage");
    store.flush();
    openScreen();
    host_->advance(0.1);
    expectSpritesMatchBoard();
    EXPECT_EQ(screen()->getAllPieces().size(), 32u);
    EXPECT_TRUE(historyLines().empty());
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam1Row()).empty());
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam2Row()).empty());
    play("E2", "E4");
    EXPECT_EQ(historyLines(), (std::vector<Strings>{{"1.", "E2xE4"}}));
}

}  // namespace
}  // namespace playtest
