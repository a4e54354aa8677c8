// The panel under the board: each page's caption and dots, the empty captures page, the move list
// following the newest move, and a swipe turning the page; at a phone's and a tablet's size.
#include <random>

#include "engine/label.h"
#include "engine/widgets.h"
#include "game_fixture.h"
#include "play/board_geometry.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

class PanelTest : public GameTest, public ::testing::WithParamInterface<const char*> {
  protected:
    PanelTest() { std::sscanf(GetParam(), "%dx%d", &width_, &height_); }

    std::string caption() const { return screen()->getPageCaption()->getText(); }
    // The dots as text: "o" the page in view, "." the others.
    std::string dots() const {
        std::string marks;
        for (engine::Node* dot : screen()->getPageDots()->getChildren())
            marks += dot->getOpacity() == 255 ? "o" : ".";
        return marks;
    }
    bool nothingCapturedShown() const {
        engine::Label* note = screen()->getCapturedNote();
        return note->isVisible() && note->getText() == "No pieces taken yet";
    }
    void tapTag(int tag) {
        engine::Node* button =
            tag == PlayingScene::kTagUndo ? screen()->getUndoButton() : host_->findByTag(tag);
        ASSERT_NE(button, nullptr);
        engine::Size size = button->getContentSize();
        engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
        host_->advance(0.6);
    }
    // A finger across the panel from `from` (0..1 of its width, at `height` 0..1 of it) by
    // `distance` design units, in a few steps; then the page scroll settles.
    void swipe(float from, float distance, float height = 0.5f) {
        engine::ListView* pages = screen()->getPageList();
        engine::Size size = pages->getContentSize();
        engine::Vec2 start =
            pages->convertToWorldSpace(engine::Vec2(size.width * from, size.height * height));
        engine::Vec2 end = pages->convertToWorldSpace(
            engine::Vec2(size.width * from + distance, size.height * height));
        host_->down(start.x, start.y);
        for (int i = 1; i <= 6; ++i) {
            float t = static_cast<float>(i) / 6;
            host_->move(start.x + (end.x - start.x) * t, start.y);
            host_->advanceFrames(1);
        }
        host_->up(end.x, end.y);
        host_->advance(0.6);
    }
    float pageOffset() const { return -screen()->getPageList()->getInnerContainerPosition().x; }
    // The newest history line stands wholly within the history's view.
    bool newestLineShown() const {
        engine::RecyclingListView* list = screen()->getHistoryList();
        std::pair<int, int> shown = list->itemsInView(-1);
        return list->getItemCount() > 0 && shown.second == list->getItemCount() - 1;
    }
};

TEST_P(PanelTest, EachPageHasItsCaptionAndDots) {
    openScreen();
    EXPECT_EQ(caption(), "Captured pieces");
    EXPECT_EQ(dots(), "o.");
    tapTag(PlayingScene::kTagNextPage);
    EXPECT_EQ(caption(), "Moves");
    EXPECT_EQ(dots(), ".o");
    tapTag(PlayingScene::kTagPreviousPage);
    EXPECT_EQ(caption(), "Captured pieces");

    // At the end the result page comes first, in view, with a dot of its own.
    playAll("F2F3 E7E5 G2G4 D8H4");
    EXPECT_EQ(caption(), "Result");
    EXPECT_EQ(dots(), "o..");
    tapTag(PlayingScene::kTagNextPage);
    EXPECT_EQ(caption(), "Captured pieces");
    EXPECT_EQ(dots(), ".o.");
    tapTag(PlayingScene::kTagNextPage);
    EXPECT_EQ(caption(), "Moves");
    EXPECT_EQ(dots(), "..o");
    // The caption and the dots stand clear of the panel, the board and the screen's edge.
    engine::ListView* pages = screen()->getPageList();
    float panelBottom = pages->getPositionY();
    float panelTop = panelBottom + pages->getContentSize().height;
    float boardBottom = screen()->getPositionByIndex(0).y - boardGeometry::squareHeight() / 2;
    // (A dot's picture is a square's, its dot a small disc in the middle.)
    engine::Vec2 dot = screen()->getPageDots()->getPosition() +
                       screen()->getPageDots()->getChildren().front()->getPosition();
    for (engine::Rect box :
         {screen()->getPageCaption()->getBoundingBox(), engine::Rect(dot.x, dot.y, 0, 0)}) {
        bool abovePanel = box.minY() >= panelTop && box.maxY() <= boardBottom;
        bool belowPanel = box.minY() >= 0 && box.maxY() <= panelBottom;
        EXPECT_TRUE(abovePanel || belowPanel)
            << box.minY() << ".." << box.maxY() << " panel " << panelBottom << ".." << panelTop
            << " board from " << boardBottom;
    }
}

TEST_P(PanelTest, AnEmptyCapturesPageSaysSoUntilAPieceIsTaken) {
    openScreen();
    EXPECT_TRUE(nothingCapturedShown());
    playAll("E2E4 D7D5");
    EXPECT_TRUE(nothingCapturedShown());
    play("E4", "D5");
    EXPECT_FALSE(nothingCapturedShown());
    tapTag(PlayingScene::kTagUndo);
    host_->advance(1.0);
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    EXPECT_TRUE(nothingCapturedShown());

    // A restored game with a capture says nothing of an empty page.
    play("E4", "D5");
    game()->saveGame();
    openScreen();
    host_->advance(0.1);
    EXPECT_FALSE(nothingCapturedShown());
}

TEST_P(PanelTest, TheMoveListFollowsTheNewestMove) {
    openScreen();
    tapTag(PlayingScene::kTagNextPage);
    // Twenty lines of random moves, more than the page shows.
    std::mt19937 random(7);
    for (int ply = 0; ply < 40; ++ply) {
        ASSERT_TRUE(playRandomMove(random)) << "ply " << ply;
        host_->advance(1.2);
        EXPECT_TRUE(newestLineShown()) << "ply " << ply;
    }
    ASSERT_TRUE(screen()->getGameRunning());
    ASSERT_EQ(screen()->getHistoryList()->getItemCount(), 20);
    EXPECT_TRUE(newestLineShown());

    // Scrolled up by hand, the list comes back for the next move, and for an undo.
    engine::RecyclingListView* list = screen()->getHistoryList();
    list->scrollToTop(0, false);
    ASSERT_FALSE(newestLineShown());
    ASSERT_TRUE(playRandomMove(random));
    host_->advance(1.2);
    EXPECT_TRUE(newestLineShown());
    list->scrollToTop(0, false);
    tapTag(PlayingScene::kTagUndo);
    host_->advance(1.0);
    ASSERT_EQ(list->getItemCount(), 20);
    EXPECT_TRUE(newestLineShown());
}

TEST_P(PanelTest, ASwipeTurnsThePageAsTheArrowsDo) {
    openScreen();
    playAll("E2E4 E7E5 G1F3");
    swipe(0.7f, -200);  // to the left: the next page
    EXPECT_EQ(screen()->getPageIndex(), 1);
    EXPECT_NEAR(pageOffset(), 650, 0.5);
    EXPECT_EQ(caption(), "Moves");
    swipe(0.7f, -200);  // past the last page: it stays
    EXPECT_EQ(screen()->getPageIndex(), 1);
    EXPECT_NEAR(pageOffset(), 650, 0.5);

    // A swipe that starts on a move of the history turns the page and reviews nothing.
    swipe(0.3f, 200, 0.9f);
    EXPECT_EQ(screen()->getPageIndex(), 0);
    EXPECT_NEAR(pageOffset(), 0, 0.5);
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(caption(), "Captured pieces");

    // Too short a drag goes back to its page; the arrows go on from the page swiped to.
    swipe(0.3f, -30);
    EXPECT_EQ(screen()->getPageIndex(), 0);
    EXPECT_NEAR(pageOffset(), 0, 0.5);
    swipe(0.5f, -200, 0.2f);  // over Team 1's captured row
    EXPECT_EQ(screen()->getPageIndex(), 1);
    tapTag(PlayingScene::kTagPreviousPage);
    EXPECT_EQ(screen()->getPageIndex(), 0);
    EXPECT_NEAR(pageOffset(), 0, 0.5);
    // Nothing on the board moved or was picked up.
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelTest, ::testing::Values("1080x1920", "1536x2048"));

}  // namespace
}  // namespace playtest
