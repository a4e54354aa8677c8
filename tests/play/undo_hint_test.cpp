// Undo gives back exactly what the move took (board, sprites, captured rows, history, turn, the
// castling and en-passant rights), in both screens; hint shows one move ready to be played.
#include <algorithm>

#include "game_fixture.h"
#include "state/move_undo.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class UndoTest : public GameTest {};

// Squares are written as file and rank, so `last` must have exactly four characters: the test cuts
// it into from (0 to 1) and to (2 to 3). `before` is a list of such moves separated by spaces and
// may be empty, as in FirstMove.
struct UndoCase {
    const char* name;
    const char* before;  // moves played first
    const char* last;    // the move taken back
};

class UndoOfOneMoveTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoOfOneMoveTest, GivesBackTheScreenAsItWasBeforeTheMove) {
    const UndoCase& c = GetParam();
    openScreen();
    playAll(c.before);
    Snapshot before = snapshot();
    std::string last = c.last;
    play(last.substr(0, 2).c_str(), last.substr(2, 2).c_str());
    // Had the move been refused, the undo would take back an earlier one and every later
    // comparison would mislead, so the test stops here.
    ASSERT_EQ(game()->getVectorMoveUndo().size(), before.records + 1) << "the move was not played";

    // Drops the sounds of the moves played so far, so that the list below holds only what the undo
    // button causes.
    clearSounds();
    tapUndo();
    EXPECT_EQ(effects(), Strings{"button.mp3"});
    // The marks of the move before it included.
    expectSameAs(before);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    // The king fields follow the kings that the undo put back.
    EXPECT_EQ(screen()->getTeam1King()->getValue(), KING);
    // A right value alone would not show that the field names a piece in play, so membership in
    // the team's list is checked as well.
    EXPECT_TRUE(screen()->getTeam1Pieces().contains(screen()->getTeam1King()));
    EXPECT_EQ(screen()->getTeam2King()->getValue(), KING + TEAM_2_OFFSET);
    EXPECT_TRUE(screen()->getTeam2Pieces().contains(screen()->getTeam2King()));

    // The same move can be played again and gives the same board.
    play(last.substr(0, 2).c_str(), last.substr(2, 2).c_str());
    // One more than before, not two: the undo removed its record and the replay added a new one.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), before.records + 1);
    expectSpritesMatchBoard();
}

// The two promotion cases share a prelude. The pawn goes A4, takes on B5, A6 and B7, and the
// knight leaves B8 for C6. B8 is then free for a plain promotion, while the rook still on A8
// allows one with capture. In the last case A2A3 merely hands the turn to Team 2.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMove, UndoOfOneMoveTest,
    ::testing::Values(
        UndoCase{"FirstMove", "", "E2E4"}, UndoCase{"Team2Move", "E2E4", "E7E5"},
        UndoCase{"Capture", "E2E4 D7D5", "E4D5"},
        UndoCase{"Team2Capture", "E2E4 D7D5 G1F3", "D5E4"},
        UndoCase{"Promotion", "A2A4 B7B5 A4B5 A7A6 B5A6 C8B7 A6B7 B8C6", "B7B8"},
        UndoCase{"PromotionWithCapture", "A2A4 B7B5 A4B5 A7A6 B5A6 C8B7 A6B7 B8C6", "B7A8"},
        UndoCase{"EnPassant", "E2E4 A7A6 E4E5 D7D5", "E5D6"},
        UndoCase{"Team2EnPassant", "A2A3 D7D5 A3A4 D5D4 E2E4", "D4E3"},
        UndoCase{"CastlingKingSide", "E2E4 E7E5 G1F3 B8C6 F1C4 F8C5", "E1G1"},
        UndoCase{"Team2CastlingQueenSide", "E2E4 D7D5 E4D5 D8D5 G1F3 C8G4 F1E2 B8C6 A2A3", "E8C8"}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST_F(UndoTest, UndoOfACastlingOffersTheCastlingAgain) {
    openScreen();
    playAll("E2E4 E7E5 G1F3 B8C6 F1C4 F8C5 E1G1");
    tapUndo();
    tapSquare("E1");
    std::vector<int> blocks;
    for (ChessMan* block : screen()->getMoveBlocks()) blocks.push_back(block->getIndex());
    // A king's ordinary step reaches only neighbouring squares, so from E1 a block on G1 can come
    // from castling alone. It shows that the rights came back and not just the king and rook.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), square("G1")), blocks.end());
}

// The right to capture en passant depends on the move played last. H2H3 lets it lapse, so the undo
// must make D7D5 the previous move again. D6 is empty, and a pawn on E5 can only get there by en
// passant.
TEST_F(UndoTest, UndoOfTheMoveAfterADoubleStepOffersTheEnPassantAgain) {
    openScreen();
    playAll("E2E4 A7A6 E4E5 D7D5 H2H3");
    tapUndo();
    tapSquare("E5");
    std::vector<int> blocks;
    for (ChessMan* block : screen()->getMoveBlocks()) blocks.push_back(block->getIndex());
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), square("D6")), blocks.end());
}

TEST_F(UndoTest, InARestoredGameAnEnPassantCaptureIsInItsRowAndIsTakenBackFromIt) {
    // Team 2 lost a knight before the en passant; both are in the row after the restore.
    saveGameOf(2, "E2E4 G8F6 B1C3 F6E4 C3E4 A7A6 D2D4 B7B6 D4D5 E7E5 D5E6");
    openScreen();
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()),
              (std::vector<int>{KNIGHT + TEAM_2_OFFSET, PAWN + TEAM_2_OFFSET}));
    // The pawn that the knight took with F6E4, before it was itself taken on E4.
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam1Row()), (std::vector<int>{PAWN}));
    tapUndo();
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()),
              (std::vector<int>{KNIGHT + TEAM_2_OFFSET}));
    // The captured pawn returns to E5, where it stood, and not to E6, where the capturing pawn
    // landed.
    EXPECT_EQ(codeAt("E5"), PAWN + TEAM_2_OFFSET);
    EXPECT_EQ(codeAt("D5"), PAWN);
    expectSpritesMatchBoard();
}

TEST_F(UndoTest, EveryMoveOfAGameCanBeTakenBackToTheStart) {
    openScreen();
    Snapshot start = snapshot();
    playAll("E2E4 D7D5 E4D5 D8D5 B1C3 D5A5 D2D4 C7C6 G1F3 C8G4 F1E2 E7E6 E1G1 B8D7");
    // The list above has 14 half-moves, among them two captures and a castling, and on this screen
    // one press takes back one half-move.
    for (int i = 0; i < 14; ++i) tapUndo();
    expectSameAs(start);
    EXPECT_TRUE(historyLines().empty());
    EXPECT_EQ(screen()->getNextMoveNumber(), 1);
    // One more press has nothing to take back and leaves the turn alone.
    tapUndo();
    // False means that Team 1 is to move. An undo that switched the turn without a record to take
    // back would leave true here.
    EXPECT_FALSE(game()->getTurn());
}

TEST_F(UndoTest, IsRefusedDuringAMoveAndAfterTheEnd) {
    openScreen();
    tapSquare("E2");
    tapSquare("E4");
    tapUndo();
    // The record exists as soon as the move starts, while the piece is still sliding, so a press
    // accepted now would bring the count to 0.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
    host_->advance(1.2);

    // Mate in three.
    playAll("G7G5 D2D4 F7F6 D1H5");
    ASSERT_FALSE(screen()->getGameRunning());
    clearSounds();
    tapUndo();
    // The press is still heard, although nothing is taken back.
    EXPECT_EQ(effects(), Strings{"button.mp3"});
    // E2E4 and the four half-moves after it, with the mating move still on record.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 5u);
}

// A position that stands for the third time ends the game as a draw. Here the one after G1F3 G8F6
// is reached five times, four in the loop and once after it, so an undo that left its position
// counted would end the game early.
TEST_F(UndoTest, AMoveTakenBackAndPlayedAgainIsNoRepetition) {
    openScreen();
    for (int i = 0; i < 4; ++i) {
        playAll("G1F3 G8F6");
        tapUndo();
        tapUndo();
    }
    playAll("G1F3 G8F6");
    EXPECT_TRUE(screen()->getGameRunning());
}

TEST_F(UndoTest, UndoEndsTheCheckWarningOfTheMoveTakenBack) {
    openScreen();
    playAll("E2E4 F7F6 D1H5");
    // With the pawn gone from F7, the queen on H5 checks the king on E8. The warning must be
    // running first, or its absence after the undo would prove nothing.
    ASSERT_NE(screen()->getTeam2King()->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    tapUndo();
    EXPECT_EQ(screen()->getTeam2King()->getActionByTag(PlayingScene::kTagCheckWarning), nullptr);
    // Team 2's pieces stand upside down on the two-player screen. Ending the swing is not enough:
    // the king must also return from whatever angle it had reached.
    EXPECT_EQ(screen()->getTeam2King()->getRotation(), -180);
}

TEST_F(UndoTest, AgainstTheComputerOnePressTakesBackBothMoves) {
    openComputerScreen();
    Snapshot start = snapshot();
    do_srand48(7);
    tapSquare("E2");
    tapSquare("E4");
    // Refused while the computer is to move.
    tapUndo();
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 1u);
    waitForPerson();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    // The move and its answer are two records but share one numbered history line.
    ASSERT_EQ(historyLines().size(), 1u);

    tapUndo();
    expectSameAs(start);
    EXPECT_TRUE(historyLines().empty());
    // Against the computer Team 2 stands upright, so the restored pieces must not get the -180 of
    // the two-player screen.
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);
    EXPECT_TRUE(screen()->getPlayerMayAct());
    // Nothing left: a press changes nothing.
    tapUndo();
    expectSameAs(start);
}

TEST_F(UndoTest, AgainstTheComputerACaptureAndItsAnswerAreTakenBack) {
    openComputerScreen();
    do_srand48(11);
    // The computer's answers are not fixed, so the seeded player plays on until a move or its
    // answer captures, and that pair is taken back.
    std::mt19937 random(3);
    for (int move = 0; move < 40 && screen()->getGameRunning(); ++move) {
        Snapshot before = snapshot();
        ASSERT_TRUE(playRandomMove(random));
        waitForPerson();
        // After the end an undo is refused, so a game that finishes without a usable capture
        // leaves the loop and fails below.
        if (!screen()->getGameRunning()) break;
        bool captured = rowCodes(screen()->getCapturedTeam1Row()) != before.capturedTeam1 ||
                        rowCodes(screen()->getCapturedTeam2Row()) != before.capturedTeam2;
        if (!captured) continue;
        // The capture's history entry shows the captured piece.
        engine::Widget* line =
            screen()->getHistoryList()->getItem(screen()->getNextMoveNumber() - 2);
        // History items count from 0 and move numbers from 1, and the next number is already one
        // ahead. After the first pair it is 2, which gives item 0.
        bool picture = false;
        // Either side may have made the capture, so the entries of both are searched.
        for (engine::Node* entry : line->getChildren()) {
            picture = picture || entry->getChildByTag(PlayingScene::kTagCapturedPicture) != nullptr;
        }
        EXPECT_TRUE(picture);
        tapUndo();
        expectSameAs(before);
        for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);
        return;
    }
    FAIL() << "no capture in 40 moves";
}

class HintTest : public GameTest {
  protected:
    // With the highlight off, a visible block must come from the hint itself. The setting is
    // stored before a test opens its screen.
    void SetUp() override {
        GameTest::SetUp();
        storeBool("KEY_HIGHLIGHT_LEGAL_MOVES", false);
    }
    // The hint is one visible block on a legal destination of the selected piece of the side to
    // move.
    void expectReadySelection() {
        ChessMan* piece = screen()->getSelectedPiece();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getTurn(), game()->getTurn());
        ASSERT_EQ(screen()->getMoveBlocks().size(), 1u);
        ChessMan* block = screen()->getMoveBlocks().at(0);
        EXPECT_TRUE(block->isVisible());
        ASSERT_NE(screen()->getChoiceBlock(), nullptr);
        EXPECT_EQ(screen()->getChoiceBlock()->getIndex(), piece->getIndex());

        // The legal moves are computed afresh from the game's state, independently of what the
        // screen shows. The set belongs to this function and is released below.
        MoveSet* moves =
            getSimpleLegaMoves(game()->getChessBroad(), teamSelector(game()->getTurn()),
                               game()->getPrevMove(), piece->getIndex());
        bool legal = false;
        for (int i = 0; i < moves->count; ++i) {
            const Move* move = getMove(moves, i);
            // A castling move holds a marker in toRow instead of a row, so its square must come
            // from the side and the wing. Other moves use row * 8 + column: F3 is 2 * 8 + 5 = 21.
            int to = isCastlingMove(move)
                         ? castlingSquares::kingTo(game()->getTurn(), move->toRow == KING_SIDE_MARK)
                         : move->toRow * 8 + move->toCol;
            legal = legal || to == block->getIndex();
        }
        destroyMoveSet(moves);
        EXPECT_TRUE(legal);
    }
};

TEST_F(HintTest, BothSidesGetAMoveReadyToPlayWithTheHighlightOff) {
    openScreen();
    do_srand48(5);
    tapSquare("B1");  // a selection that the hint replaces
    tapHint();
    expectReadySelection();
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 0u);

    // Both squares are read now because playing the move ends the selection and removes its block.
    int from = screen()->getSelectedPiece()->getIndex();
    int to = screen()->getMoveBlocks().at(0)->getIndex();
    clearSounds();
    tapSquare(to);
    // The hint has already selected the piece, so one tap plays the move and no touch.wav comes
    // before it.
    EXPECT_EQ(effects(), Strings{"move.wav"});
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 1u);
    EXPECT_EQ(game()->getVectorMoveUndo()[0]->fromRow * 8 + game()->getVectorMoveUndo()[0]->fromCol,
              from);
    host_->advance(1.2);
    EXPECT_EQ(historyLines().size(), 1u);

    tapHint();
    expectReadySelection();
    EXPECT_TRUE(screen()->getSelectedPiece()->getTurn());
    // Any other tap ends the selection.
    tapSquare("E4");
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_TRUE(screen()->getMoveBlocks().empty());
}

TEST_F(HintTest, IsRefusedDuringAMove) {
    openScreen();
    tapSquare("E2");
    tapSquare("E4");
    // No time passes after the second tap, so the pawn is still sliding when the hint is asked
    // for.
    tapHint();
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_TRUE(screen()->getMoveBlocks().empty());
}

TEST_F(HintTest, AHintedCastlingSelectsTheKingWithOneBlockOnItsNewSquare) {
    // White to move; the hint castles here whatever its random choice among near-best moves.
    saveGameOf(2,
               "A2A4 A7A5 B2B4 A5B4 G1H3 D7D5 H3G5 F7F5 G5H7 H8H7 D2D4 B7B6 E2E4 D5E4 F1E2 D8D4 "
               "E2B5 E8F7 D1H5 H7H5 B5E8 F7E8 C1D2 D4A1");
    openScreen();
    do_srand48(1);
    tapHint();
    // The king must be the selected piece, not the rook, because the single block is the king's
    // destination.
    EXPECT_EQ(screen()->getSelectedPiece(), pieceOn("E1"));
    expectReadySelection();
    ASSERT_EQ(screen()->getMoveBlocks().at(0)->getIndex(), square("G1"));

    tapSquare("G1");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("G1"), KING);
    EXPECT_EQ(codeAt("F1"), ROOK);
    ASSERT_TRUE(isCastlingRecord(*game()->getVectorMoveUndo().back()));
    expectSpritesMatchBoard();
}

TEST_F(HintTest, AgainstTheComputerTheHintIsForThePerson) {
    openComputerScreen();
    do_srand48(9);
    tapHint();
    expectReadySelection();
    EXPECT_FALSE(screen()->getSelectedPiece()->getTurn());
    tapSquare(screen()->getMoveBlocks().at(0)->getIndex());
    waitForPerson();
    // The hinted move and the computer's answer, after which the turn is the person's again.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 2u);
    EXPECT_FALSE(game()->getTurn());
}

}  // namespace
}  // namespace playtest
