// Stepping through a game from the result page and from the history of a game in progress, and
// "Copy game" handing the game out as PGN.
#include <map>
#include <random>

#include "engine/runtime.h"
#include "game_fixture.h"
#include "menus/settings_popup.h"
#include "rules/pgn.h"
#include "services/bridge_overlays.h"

namespace playtest {
namespace {

using Squares = std::map<int, int>;

class ReviewTest : public GameTest {
  protected:
    // What stands where on the live board.
    Squares liveSquares() const {
        Squares squares;
        for (int index = 0; index < 64; ++index) {
            int8_t code = getPieceAt(game()->getChessBroad(), index);
            if (code != 0) squares[index] = code;
        }
        return squares;
    }
    // What the review board shows, read from its piece sprites.
    Squares reviewedSquares() const {
        Squares squares;
        engine::Node* board = screen()->getReviewBoard();
        if (board == nullptr) return squares;
        for (engine::Node* child : board->getChildren()) {
            auto* man = dynamic_cast<ChessMan*>(child);
            if (man == nullptr) continue;
            EXPECT_EQ(squares.count(man->getIndex()), 0u) << "two pieces on " << man->getIndex();
            squares[man->getIndex()] = man->getValue();
            engine::Vec2 centre = centreOf(man->getIndex());
            EXPECT_NEAR(man->getPositionX(), centre.x, 0.01);
            EXPECT_NEAR(man->getPositionY(), centre.y, 0.01);
        }
        return squares;
    }
    // The history entry that carries the review mark, as "line:team" ("3:1"), or "" for none.
    std::string markedEntry() const {
        engine::RecyclingListView* list = screen()->getHistoryList();
        std::string found;
        for (int i = list->itemsBuilt().first; i <= list->itemsBuilt().second; ++i) {
            for (int tag : {PlayingScene::kTagTeam1Entry, PlayingScene::kTagTeam2Entry}) {
                engine::Node* entry = list->getItem(i)->getChildByTag(tag);
                if (entry != nullptr && entry->findByName(PlayingScene::kReviewMarkName)) {
                    EXPECT_EQ(found, "") << "two marks";
                    found = std::to_string(i) + ":" + std::to_string(tag);
                }
            }
        }
        return found;
    }
    static std::string entryOfPly(int ply) {
        return std::to_string(ply / 2) + ":" + std::to_string(ply % 2);
    }
    void tapTag(int tag) {
        engine::Node* button = host_->findByTag(tag);
        ASSERT_NE(button, nullptr) << "tag " << tag;
        ASSERT_TRUE(button->isVisible()) << "tag " << tag;
        engine::Size size = button->getContentSize();
        engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
        host_->advance(0.05);
    }
    // Taps the middle of one side of a history line, as a finger on the history page would.
    void tapHistory(int line, bool team2) {
        engine::Widget* item = screen()->getHistoryList()->getItem(line);
        ASSERT_NE(item, nullptr);
        engine::Vec2 point = item->convertToWorldSpace(engine::Vec2(team2 ? 500 : 200, 18));
        host_->tap(point.x, point.y);
        host_->advance(0.05);
    }
    void showHistoryPage() {
        while (screen()->getPageIndex() < screen()->getPageList()->getItemCount() - 1)
            tapTag(PlayingScene::kTagNextPage);
        host_->advance(1.1);
    }
    bool stepsShown() const {
        engine::Node* first = host_->findByTag(PlayingScene::kTagFirstMove);
        return first != nullptr && first->isVisible() && !screen()->getUndoButton()->isVisible() &&
               !screen()->getHintButton()->isVisible() &&
               !screen()->getSettingsButton()->isVisible();
    }
};

TEST_F(ReviewTest, EveryPositionOfASixtyMoveGameInOrderAndBack) {
    openScreen();
    std::mt19937 random(7);
    std::vector<Squares> positions{liveSquares()};
    for (int ply = 0; ply < 120; ++ply) {
        ASSERT_TRUE(playRandomMove(random)) << "ply " << ply;
        host_->advance(1.2);
        ASSERT_TRUE(screen()->getGameRunning()) << "the game ended at ply " << ply;
        positions.push_back(liveSquares());
    }
    ASSERT_EQ(screen()->getHistoryList()->getItemCount(), 60);
    showHistoryPage();

    // Black's last move on the newest line is the live position: nothing to review there.
    tapHistory(59, true);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    tapHistory(59, false);
    EXPECT_EQ(screen()->getReviewPly(), 119);
    EXPECT_TRUE(stepsShown());
    tapTag(PlayingScene::kTagFirstMove);
    EXPECT_EQ(screen()->getReviewPly(), 0);
    EXPECT_EQ(reviewedSquares(), positions[0]);
    EXPECT_EQ(markedEntry(), "");
    for (int ply = 1; ply <= 119; ++ply) {
        SCOPED_TRACE("forward to " + std::to_string(ply));
        tapTag(PlayingScene::kTagNextMove);
        ASSERT_EQ(screen()->getReviewPly(), ply);
        EXPECT_EQ(reviewedSquares(), positions[ply]);
        host_->advance(1.1);  // the history's scroll to the marked line
        EXPECT_EQ(markedEntry(), entryOfPly(ply - 1));
    }
    // One more step is the live position: the review ends there.
    tapTag(PlayingScene::kTagNextMove);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(screen()->getReviewBoard(), nullptr);
    EXPECT_EQ(markedEntry(), "");
    EXPECT_FALSE(stepsShown());
    EXPECT_TRUE(screen()->getUndoButton()->isVisible());

    tapHistory(59, false);
    for (int ply = 118; ply >= 0; --ply) {
        SCOPED_TRACE("back to " + std::to_string(ply));
        tapTag(PlayingScene::kTagPreviousMove);
        ASSERT_EQ(screen()->getReviewPly(), ply);
        EXPECT_EQ(reviewedSquares(), positions[ply]);
    }
    tapTag(PlayingScene::kTagPreviousMove);
    EXPECT_EQ(screen()->getReviewPly(), 0);
    tapTag(PlayingScene::kTagLastMove);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    // The live board was never touched.
    EXPECT_EQ(liveSquares(), positions.back());
    expectSpritesMatchBoard();
}

TEST_F(ReviewTest, AMoveIsMadeOnlyAtTheLivePosition) {
    openScreen();
    playAll("E2E4 E7E5 G1F3");
    showHistoryPage();
    tapHistory(0, false);
    ASSERT_EQ(screen()->getReviewPly(), 1);
    const std::size_t records = game()->getVectorMoveUndo().size();

    // Undo, hint and settings are out of reach, by their keys too: Escape ends the review.
    for (const char* key : {"ctrl+z", "h", "Escape"}) press(key);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), records);
    EXPECT_EQ(screen()->getMoveBlocks().size(), 0u);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    for (engine::Node* child : screen()->getChildren())
        EXPECT_EQ(dynamic_cast<SettingsPopup*>(child), nullptr);
    tapHistory(0, false);
    ASSERT_EQ(screen()->getReviewPly(), 1);

    // A tap on Black's piece brings the live board back and picks nothing up; a drag moves
    // nothing.
    tapSquare("B8");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    tapHistory(0, true);
    ASSERT_EQ(screen()->getReviewPly(), 2);
    dragSquare("B8", "C6");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("B8"), KNIGHT + TEAM_2_OFFSET);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), records);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    expectSpritesMatchBoard();

    // At the live position the same taps make the move.
    play("B8", "C6");
    EXPECT_EQ(codeAt("C6"), KNIGHT + TEAM_2_OFFSET);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), records + 1);

    // Between the person's move and the computer's reply the history gives nothing to review.
    openComputerScreen();
    showHistoryPage();
    tapSquare("E2");
    tapSquare("E4");
    tapHistory(0, false);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    waitForPerson();
    tapHistory(0, false);
    EXPECT_EQ(screen()->getReviewPly(), 1);
}

TEST_F(ReviewTest, AFinishedGameStepsFromTheResultPageAndReplayStillStartsANewGame) {
    openScreen();
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    ASSERT_FALSE(screen()->getGameRunning());
    host_->advance(9);  // the winners' jumps are over
    Squares final = liveSquares();

    tapTag(PlayingScene::kTagReview);
    EXPECT_EQ(screen()->getReviewPly(), 7);
    EXPECT_EQ(reviewedSquares(), final);
    EXPECT_EQ(markedEntry(), entryOfPly(6));
    EXPECT_TRUE(stepsShown());
    // The result page makes way for the history.
    EXPECT_EQ(screen()->getPageIndex(), 2);
    host_->advance(0.6);
    EXPECT_NEAR(screen()->getPageList()->getInnerContainerPosition().x, -1300, 0.5);

    tapTag(PlayingScene::kTagPreviousMove);
    EXPECT_EQ(screen()->getReviewPly(), 6);
    EXPECT_EQ(reviewedSquares()[square("H5")], QUEEN);
    EXPECT_EQ(reviewedSquares()[square("F7")], PAWN + TEAM_2_OFFSET);
    // The board of a finished game takes no taps, and its last position keeps the review open.
    tapSquare("E2");
    EXPECT_EQ(screen()->getReviewPly(), 6);
    tapTag(PlayingScene::kTagLastMove);
    EXPECT_EQ(screen()->getReviewPly(), 7);
    EXPECT_TRUE(stepsShown());
    tapHistory(1, true);
    EXPECT_EQ(screen()->getReviewPly(), 4);

    PlayingScene* ended = screen();
    tapTag(PlayingScene::kTagPreviousPage);
    tapTag(PlayingScene::kTagPreviousPage);
    host_->advance(0.6);
    tapTag(PlayingScene::kTagReplay);
    host_->advance(0.1);
    ASSERT_NE(screen(), ended);
    EXPECT_TRUE(screen()->getGameRunning());
    EXPECT_EQ(screen()->getReviewPly(), -1);
    expectSpritesMatchBoard();
}

TEST_F(ReviewTest, CopyGameHandsOutThePgnFromTheResultPageAndTheInGameSettings) {
    struct Case {
        bool ended;
        const char* result;
        const char* movetext;
    };
    const Case cases[] = {
        {false, "*", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 *"},
        {true, "1-0", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        openScreen();
        engine::runtime().setClipboardText("");
        playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6");
        if (c.ended) {
            play("H5", "F7");
            tapTag(PlayingScene::kTagCopyGame);
        } else {
            tapButton(screen()->getSettingsButton());
            host_->advance(0.1);
            tapTag(SettingsPopup::kTagCopyGame);
        }
        std::string pgn = engine::runtime().getClipboardText();
        std::vector<PgnTag> tags;
        std::vector<std::string> moves;
        std::string result, error;
        ASSERT_TRUE(readPgn(pgn, &tags, &moves, &result, &error)) << error << "\n" << pgn;
        EXPECT_EQ(result, c.result);
        std::map<std::string, std::string> values;
        for (const PgnTag& tag : tags) values[tag.name] = tag.value;
        EXPECT_EQ(values["Event"], "Passant");
        EXPECT_EQ(values["White"], "Player 1");
        EXPECT_EQ(values["Black"], "Player 2");
        EXPECT_EQ(values["Result"], c.result);
        EXPECT_NE(pgn.find(c.movetext), std::string::npos) << pgn;
        engine::Node* notice = host_->findByName(bridgeOverlays::kNoticeName);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(textsOf(notice), std::vector<std::string>{"Game copied to the clipboard"});
    }
}

}  // namespace
}  // namespace playtest
