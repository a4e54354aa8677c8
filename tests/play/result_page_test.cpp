// The result page: the move that ended the game stays marked on its two squares, and the notice
// of a copied game leaves the page's buttons free.
#include "engine/widgets.h"
#include "game_fixture.h"
#include "services/bridge_overlays.h"

namespace playtest {
namespace {

class ResultPageTest : public GameTest {
  protected:
    // Every visible button of the result page, as drawn.
    std::vector<engine::Rect> resultButtons() const {
        std::vector<engine::Rect> boxes;
        for (int tag :
             {PlayingScene::kTagReview, PlayingScene::kTagReplay, PlayingScene::kTagCopyGame}) {
            engine::Node* button = host_->findByTag(tag);
            if (button == nullptr) continue;
            engine::Size size = button->getContentSize();
            boxes.push_back(button->nodeToWorldTransform().applyToRect(
                engine::Rect(0, 0, size.width, size.height)));
        }
        return boxes;
    }
};

struct EndingCase {
    const char* name;
    const char* moves;  // the last one ends the game
};

class EndingMarkTest : public ResultPageTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingMarkTest, TheMoveThatEndedTheGameStaysMarked) {
    const std::string moves = GetParam().moves;
    openScreen();
    playAll(moves);
    host_->advance(9);  // the celebration is over
    ASSERT_FALSE(screen()->getGameRunning());
    const std::string last = moves.substr(moves.size() - 4);
    std::vector<int> expected{square(last.substr(0, 2).c_str()), square(last.substr(2).c_str())};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(markedSquares(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingMarkTest,
    ::testing::Values(EndingCase{"WhiteMates", "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7"},
                      EndingCase{"BlackMates", "F2F3 E7E5 G2G4 D8H4"},
                      EndingCase{"Stalemate",
                                 "E2E3 A7A5 D1H5 A8A6 H5A5 H7H5 H2H4 A6H6 A5C7 F7F6 C7D7 E8F7 "
                                 "D7B7 D8D3 B7B8 D3H7 B8C8 F7G6 C8E6"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(ResultPageTest, TheComputersMatingMoveStaysMarked) {
    storeInt("KEY_GAMEDATA_DIFFICUTY", 1);
    // White walks into the fool's mate; the computer at "Easy" takes it.
    saveGameOf(3, "F2F3 E7E5");
    openComputerScreen();
    play("G2", "G4");
    waitForPerson();
    ASSERT_FALSE(screen()->getGameRunning()) << "the computer did not mate";
    host_->advance(9);
    const Move* mate = game()->getPrevMove();
    ASSERT_NE(mate, nullptr);
    std::vector<int> expected{mate->fromRow * 8 + mate->fromCol, mate->toRow * 8 + mate->toCol};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(markedSquares(), expected);
}

TEST_F(ResultPageTest, TheCopiedGameNoticeLeavesTheButtonsFree) {
    openScreen();
    playAll("F2F3 E7E5 G2G4 D8H4");
    host_->advance(9);
    std::vector<engine::Rect> buttons = resultButtons();
    ASSERT_EQ(buttons.size(), 3u);
    engine::Rect copy = buttons.back();
    host_->tap(copy.midX(), copy.midY());
    host_->advanceFrames(1);
    engine::Node* notice = host_->findByName(bridgeOverlays::kNoticeName);
    ASSERT_NE(notice, nullptr);
    engine::Size size = notice->getContentSize();
    engine::Rect box =
        notice->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    for (const engine::Rect& button : buttons) EXPECT_FALSE(box.intersects(button));
    // Still low on the screen, over the board's lower half at most.
    EXPECT_GE(box.minY(), 0);
    EXPECT_LT(box.maxY(), screen()->getPositionByIndex(4, 0).y);
}

}  // namespace
}  // namespace playtest
