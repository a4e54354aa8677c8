// Selecting pieces, move blocks, the slide and its timing, en passant, promotion and castling.
#include <algorithm>
#include <tuple>

#include "play_fixture.h"
#include "state/move_undo.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class MoveInputTest : public PlayScreenTest {
  protected:
    std::vector<int> blockSquares() const {
        std::vector<int> squares;
        for (ChessMan* block : screen()->getMoveBlocks()) squares.push_back(block->getIndex());
        std::sort(squares.begin(), squares.end());
        return squares;
    }
};

TEST_F(MoveInputTest, SetUpDrawsEveryPieceOnItsSquareWithTeam2UpsideDown) {
    openScreen();
    expectSpritesMatchBoard();
    EXPECT_EQ(screen()->getTeam1Pieces().size(), 16u);
    EXPECT_EQ(screen()->getTeam2Pieces().size(), 16u);
    EXPECT_EQ(screen()->getAllPieces().size(), 32u);
    for (ChessMan* man : screen()->getTeam1Pieces()) EXPECT_EQ(man->getRotation(), 0);
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), -180);
    EXPECT_EQ(screen()->getTeam1King(), pieceOn("E1"));
    EXPECT_EQ(screen()->getTeam2King(), pieceOn("E8"));
    EXPECT_EQ(pieceOn("D1")->getFrameName(), "item_chess_queen_white.png");
    EXPECT_EQ(pieceOn("A7")->getFrameName(), "item_chess_pawns_black.png");

    float h = host_->getVisibleSize().height;
    EXPECT_NEAR(centreOf(0).x, 69, 0.01);
    EXPECT_NEAR(centreOf(0).y, 0.55f * h - 315, 0.01);
    EXPECT_NEAR(centreOf(63).x, 699, 0.01);
    EXPECT_NEAR(centreOf(63).y, 0.55f * h + 315, 0.01);
}

TEST_F(MoveInputTest, SelectionStates) {
    openScreen();
    tapSquare("G1");
    EXPECT_EQ(effects(), Strings{"touch.wav"});
    EXPECT_EQ(screen()->getSelectedPiece(), pieceOn("G1"));
    ASSERT_NE(screen()->getChoiceBlock(), nullptr);
    EXPECT_EQ(screen()->getChoiceBlock()->getIndex(), square("G1"));
    EXPECT_EQ(blockSquares(), (std::vector<int>{square("F3"), square("H3")}));

    // The selected piece again: selected anew, with sound and blocks.
    tapSquare("G1");
    EXPECT_EQ(effects(), (Strings{"touch.wav", "touch.wav"}));
    EXPECT_EQ(blockSquares().size(), 2u);

    // Another piece of the side to move is selected at once.
    tapSquare("E2");
    EXPECT_EQ(screen()->getSelectedPiece(), pieceOn("E2"));
    EXPECT_EQ(blockSquares(), (std::vector<int>{square("E3"), square("E4")}));

    // An empty square that is no destination clears the selection.
    tapSquare("A5");
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_EQ(screen()->getChoiceBlock(), nullptr);
    EXPECT_TRUE(screen()->getMoveBlocks().empty());

    // The other side's pieces cannot be picked up.
    clearSounds();
    tapSquare("E7");
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_TRUE(effects().empty());
}

TEST_F(MoveInputTest, HiddenMoveBlocksStillTakeTheMove) {
    engine::PersistentStore::shared().setBool("KEY_HIGHLIGHT_LEGAL_MOVES", false);
    openScreen();
    tapSquare("E2");
    ASSERT_EQ(blockSquares().size(), 2u);
    for (ChessMan* block : screen()->getMoveBlocks()) EXPECT_FALSE(block->isVisible());
    EXPECT_TRUE(screen()->getChoiceBlock()->isVisible());
    tapSquare("E4");
    EXPECT_EQ(codeAt("E4"), PAWN);
}

TEST_F(MoveInputTest, EachKindOfMoveHasItsSound) {
    openScreen();
    struct Case {
        const char* from;
        const char* to;
        const char* sound;
    };
    // A plain move, a capture, a check, a capture by en passant.
    playAll("E2E4 D7D5");
    for (const Case& c :
         {Case{"E4", "D5", "capture.wav"}, Case{"D8", "D5", "capture.wav"},
          Case{"B1", "C3", "move.wav"}, Case{"D5", "E5", "check.wav"}, Case{"G1", "E2", "move.wav"},
          Case{"F7", "F5", "move.wav"}, Case{"D2", "D4", "move.wav"}, Case{"F5", "F4", "move.wav"},
          Case{"G2", "G4", "move.wav"}, Case{"F4", "G3", "capture.wav"}}) {
        clearSounds();
        play(c.from, c.to);
        EXPECT_EQ(effects(), (Strings{"touch.wav", c.sound})) << c.from << c.to;
    }
}

TEST_F(MoveInputTest, SlideTimingCaptureAtFourFifthsAndHandOverAfterElevenTenths) {
    openScreen();
    // One square straight: 90 units, 0.45 s.
    play("E2", "E3");
    EXPECT_NEAR(screen()->getMoveDuration(), 0.45f, 1e-4);
    playAll("D7D5 F1B5 C7C6");

    clearSounds();
    tapSquare("B5");
    tapSquare("C6");
    EXPECT_EQ(effects(), (Strings{"touch.wav", "check.wav"}));
    // One square diagonally (127 units) or more: 0.5 s.
    float d = screen()->getMoveDuration();
    EXPECT_NEAR(d, 0.5f, 1e-4);
    // The turn has passed at once; nobody may act during the move.
    EXPECT_TRUE(game()->getTurn());
    EXPECT_FALSE(screen()->getPlayerMayAct());
    EXPECT_EQ(codeAt("C6"), BISHOP);
    EXPECT_EQ(screen()->getTeam1LastMoveMarker()->getOpacity(), 255);

    ChessMan* bishop = pieceOn("C6");
    ASSERT_NE(bishop, nullptr);
    EXPECT_EQ(bishop->getValue(), BISHOP);
    host_->advance(0.8 * d - 0.03);
    // The captured pawn is still on its square, the bishop sliding onto it.
    ChessMan* pawn = spriteOn(screen()->getTeam2Pieces(), square("C6"));
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->getValue(), PAWN + TEAM_2_OFFSET);
    EXPECT_TRUE(rowCodes(screen()->getCapturedTeam2Row()).empty());

    host_->advance(0.06);
    EXPECT_EQ(spriteOn(screen()->getTeam2Pieces(), square("C6")), nullptr);
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()), (std::vector<int>{PAWN + TEAM_2_OFFSET}));
    EXPECT_EQ(pawn->getRotation(), 0);
    EXPECT_FLOAT_EQ(pawn->getScale(), 0.7f);
    EXPECT_TRUE(screen()->getAllPieces().contains(pawn));

    host_->advance(1.1 * d - 0.8 * d - 0.06);
    EXPECT_FALSE(screen()->getPlayerMayAct());
    host_->advance(0.05);
    EXPECT_TRUE(screen()->getPlayerMayAct());
    // Black to move: its own marker is hidden, White's last destination stays marked.
    EXPECT_EQ(screen()->getTeam1LastMoveMarker()->getOpacity(), 255);
    EXPECT_EQ(screen()->getTeam2LastMoveMarker()->getOpacity(), 0);
    expectSpritesMatchBoard();
    play("B7", "C6");
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam1Row()), (std::vector<int>{BISHOP}));
}

TEST_F(MoveInputTest, EnPassantTakesThePassedPawnAtTheCaptureStep) {
    openScreen();
    playAll("E2E4 A7A6 E4E5 D7D5");
    tapSquare("E5");
    EXPECT_EQ(blockSquares(), (std::vector<int>{square("D6"), square("E6")}));
    tapSquare("D6");
    float d = screen()->getMoveDuration();
    EXPECT_EQ(codeAt("D5"), 0);
    ASSERT_NE(pieceOn("D5"), nullptr);
    host_->advance(0.8 * d + 0.03);
    EXPECT_EQ(pieceOn("D5"), nullptr);
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()), (std::vector<int>{PAWN + TEAM_2_OFFSET}));
    host_->advance(1);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().back(), (Strings{"3.", "E5xD6"}));
}

TEST_F(MoveInputTest, PromotedPawnBecomesAQueenAtTheCaptureStep) {
    openScreen();
    playAll("H2H4 G7G5 H4G5 H7H6 G5H6 F8G7 H6G7 B8C6");
    tapSquare("G7");
    tapSquare("H8");
    float d = screen()->getMoveDuration();
    ChessMan* pawn = pieceOn("H8");
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->getValue(), PAWN);
    host_->advance(0.8 * d - 0.03);
    EXPECT_EQ(pawn->getFrameName(), "item_chess_pawns_white.png");
    host_->advance(0.06);
    EXPECT_EQ(pawn->getValue(), QUEEN);
    EXPECT_EQ(pawn->getFrameName(), "item_chess_queen_white.png");
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()).back(), ROOK + TEAM_2_OFFSET);
    host_->advance(1);
    expectSpritesMatchBoard();
    // The history shows the pawn that moved and the rook it took.
    engine::Node* entry =
        screen()->getHistoryList()->getItem(4)->getChildByTag(PlayingScene::kTagTeam1Entry);
    EXPECT_EQ(
        static_cast<ChessMan*>(entry->getChildByTag(PlayingScene::kTagMovedPicture))->getValue(),
        PAWN);
    EXPECT_EQ(historyLines().back(), (Strings{"5.", "G7xH8"}));
}

// Castling by touch: the king's block on its castling square; king and rook slide; the history
// shows the king's move; the undo record carries the castling markers.
struct CastlingCase {
    const char* name;
    const char* moves;
    const char* kingFrom;
    const char* kingTo;
    const char* rookFrom;
    const char* rookTo;
    int8_t wing;
    Strings lastLine;
};

void PrintTo(const CastlingCase& c, std::ostream* out) { *out << c.name; }

// The castling made by two taps, or by dragging the king onto its block.
class CastlingTest : public MoveInputTest,
                     public ::testing::WithParamInterface<std::tuple<CastlingCase, bool>> {};

TEST_P(CastlingTest, KingAndRookMoveAndTheRecordCarriesTheMarkers) {
    const CastlingCase& c = std::get<0>(GetParam());
    bool byDrag = std::get<1>(GetParam());
    openScreen();
    playAll(c.moves);
    ChessMan* rook = pieceOn(c.rookFrom);
    ASSERT_NE(rook, nullptr);
    tapSquare(c.kingFrom);
    std::vector<int> blocks = blockSquares();
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), square(c.kingTo)), blocks.end());
    for (int index : blocks) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 64);
    }
    if (byDrag)
        dragSquare(c.kingFrom, c.kingTo);
    else
        tapSquare(c.kingTo);
    host_->advance(1.2);

    int8_t kingCode = codeAt(c.kingTo);
    EXPECT_EQ(kingCode % TEAM_2_OFFSET, KING);
    EXPECT_EQ(codeAt(c.rookTo) % TEAM_2_OFFSET, ROOK);
    EXPECT_EQ(codeAt(c.kingFrom), 0);
    EXPECT_EQ(codeAt(c.rookFrom), 0);
    EXPECT_EQ(pieceOn(c.rookTo), rook);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().back(), c.lastLine);

    MoveUndo* record = game()->getVectorMoveUndo().back();
    EXPECT_TRUE(isCastlingRecord(*record));
    EXPECT_EQ(record->toRow, c.wing);
    EXPECT_EQ(record->toCol, c.wing);
}

INSTANTIATE_TEST_SUITE_P(
    BothWingsBothTeams, CastlingTest,
    ::testing::Combine(::testing::Values(CastlingCase{"Team1KingSide",
                                                      "E2E4 E7E5 G1F3 B8C6 F1C4 F8C5",
                                                      "E1",
                                                      "G1",
                                                      "H1",
                                                      "F1",
                                                      KING_SIDE_MARK,
                                                      {"4.", "E1xG1"}},
                                         CastlingCase{"Team1QueenSide",
                                                      "D2D4 D7D5 B1C3 B8C6 C1F4 C8F5 D1D2 D8D7",
                                                      "E1",
                                                      "C1",
                                                      "A1",
                                                      "D1",
                                                      QUEEN_SIDE_MARK,
                                                      {"5.", "E1xC1"}},
                                         CastlingCase{"Team2KingSide",
                                                      "E2E4 E7E5 G1F3 G8F6 F1C4 F8C5 A2A3",
                                                      "E8",
                                                      "G8",
                                                      "H8",
                                                      "F8",
                                                      KING_SIDE_MARK,
                                                      {"4.", "A2xA3", "E8xG8"}},
                                         CastlingCase{
                                             "Team2QueenSide",
                                             "D2D4 D7D5 B1C3 B8C6 C1F4 C8F5 D1D2 D8D7 A2A3",
                                             "E8",
                                             "C8",
                                             "A8",
                                             "D8",
                                             QUEEN_SIDE_MARK,
                                             {"5.", "A2xA3", "E8xC8"}}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<CastlingCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "ByDrag" : "ByTaps");
    });

// Drag and drop: the move a drop on a block makes is the one two taps make; a drop anywhere else
// puts the piece back and keeps it selected; only pieces of the side to move can be picked up.
TEST_F(MoveInputTest, DragAndDropMakesTheMoveTwoTapsMake) {
    openScreen();
    ChessMan* knight = pieceOn("G1");
    engine::Vec2 home = centreOf(square("G1"));
    host_->down(home.x, home.y);
    host_->move(home.x + 5, home.y + 5);  // not yet a drag
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    host_->move(home.x + 40, home.y + 100);
    EXPECT_EQ(screen()->getSelectedPiece(), knight);
    EXPECT_EQ(effects(), Strings{"touch.wav"});
    EXPECT_EQ(knight->getLocalZOrder(), 5);  // above the other pieces
    EXPECT_NEAR(knight->getPositionX(), home.x + 40, 0.01);
    EXPECT_NEAR(knight->getPositionY(), home.y + 100, 0.01);
    // Let go between squares that are no destination: back home, still selected.
    engine::Vec2 e4 = centreOf(square("E4"));
    host_->move(e4.x, e4.y);
    host_->up(e4.x, e4.y);
    EXPECT_EQ(knight->getPosition(), home);
    EXPECT_EQ(knight->getLocalZOrder(), 4);
    EXPECT_EQ(screen()->getSelectedPiece(), knight);
    EXPECT_EQ(codeAt("G1"), KNIGHT);

    clearSounds();
    dragSquare("G1", "F3");
    EXPECT_EQ(effects(), Strings{"move.wav"});  // already selected: no second pick-up sound
    host_->advance(1.2);
    EXPECT_EQ(codeAt("F3"), KNIGHT);
    EXPECT_EQ(codeAt("G1"), 0);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().back(), (Strings{"1.", "G1xF3"}));

    // White's pieces cannot be dragged on Black's turn; a black one can, by the same rules.
    dragSquare("B1", "C3");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("B1"), KNIGHT);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    dragSquare("E7", "E5");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("E5"), PAWN + TEAM_2_OFFSET);
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines().back(), (Strings{"1.", "G1xF3", "E7xE5"}));
}

// Keys act as the buttons do: ctrl+z undoes, h asks for a hint, Escape opens the settings popup
// and closes it; keys under the open popup do nothing.
TEST_F(MoveInputTest, KeysActAsTheTopButtons) {
    openScreen();
    play("E2", "E4");
    play("E7", "E5");
    clearSounds();
    press("ctrl+z");
    host_->advance(1.2);
    EXPECT_EQ(effects(), Strings{"button.mp3"});
    EXPECT_EQ(codeAt("E5"), 0);
    EXPECT_EQ(codeAt("E7"), PAWN + TEAM_2_OFFSET);
    EXPECT_EQ(codeAt("E4"), PAWN);
    expectSpritesMatchBoard();
    press("z");  // without ctrl: nothing
    EXPECT_EQ(codeAt("E4"), PAWN);

    press("h");
    EXPECT_NE(screen()->getSelectedPiece(), nullptr);
    EXPECT_EQ(screen()->getMoveBlocks().size(), 1u);

    press("Escape");
    host_->advanceFrames(1);
    auto popupOpen = [this] {
        for (engine::Node* n : screen()->getChildren())
            if (n->kind().find("SettingsPopup") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(popupOpen());
    press("ctrl+z");  // held by the popup
    EXPECT_EQ(codeAt("E4"), PAWN);
    press("Escape");
    host_->advance(0.6);
    EXPECT_FALSE(popupOpen());
}

TEST_F(MoveInputTest, NoCastlingBlockOnceTheKingHasMoved) {
    openScreen();
    playAll("E2E4 E7E5 G1F3 B8C6 F1C4 F8C5 E1E2 A7A6 E2E1 A6A5");
    tapSquare("E1");
    std::vector<int> blocks = blockSquares();
    EXPECT_EQ(std::find(blocks.begin(), blocks.end(), square("G1")), blocks.end());
}

}  // namespace
}  // namespace playtest
