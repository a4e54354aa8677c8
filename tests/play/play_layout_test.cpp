// The play screen's rows at the screen shapes players hold: a 16:9 phone as it always was, tall
// phones with a taller pager and even gaps, tablets with a margin between every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/resources.h"
#include "play/board_geometry.h"

namespace {

struct ShapeCase {
    const char* name;
    int width, height;  // in pixels
    int historyLines;   // the pager's height in lines of the history
};

class PlayLayoutTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PlayLayoutTest, RowsKeepClearOfEachOtherAndFillTheHeight) {
    const ShapeCase& c = GetParam();
    // The fixed-width design canvas: 768 wide, the height rounded up.
    const float h = std::ceil(768.0f * static_cast<float>(c.height) / static_cast<float>(c.width));
    const boardGeometry::PlayLayout layout = boardGeometry::playLayoutFor(h);
    const float board = 8 * boardGeometry::kSquareWidth + 2 * assets::kBoardBorder;
    const float pagerTop = layout.pagerBottom + layout.pagerHeight;
    const float boardBottom = layout.boardCentreY - board / 2;
    const float boardTop = layout.boardCentreY + board / 2;
    // The clock panel, 80 high, is the top row's tallest picture.
    const float topRowBottom = layout.topRowY - 40, topRowTop = layout.topRowY + 40;
    EXPECT_EQ(layout.pagerHeight, assets::kPageHeight / 4.0f * static_cast<float>(c.historyLines));
    EXPECT_GE(layout.pagerBottom, 0);
    EXPECT_GE(boardBottom - pagerTop, 12);
    EXPECT_GE(topRowBottom - boardTop, 12);
    EXPECT_GE(h - topRowTop, 14);
    // No band: neither gap beside the board is more than twice the other.
    const float below = boardBottom - pagerTop, above = topRowBottom - boardTop;
    EXPECT_LE(std::max(below, above), 2 * std::min(below, above));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayLayoutTest,
                         ::testing::Values(ShapeCase{"Phone16by9", 1080, 1920, 4},
                                           ShapeCase{"Phone18by9", 1080, 2160, 6},
                                           ShapeCase{"Phone20by9", 1080, 2400, 8},
                                           ShapeCase{"Phone20by9Large", 1440, 3200, 8},
                                           ShapeCase{"Tablet3by4", 1536, 2048, 4},
                                           ShapeCase{"Tablet2048", 2048, 2732, 4},
                                           ShapeCase{"Phone3by2", 1080, 1620, 4}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlayLayout, A16by9ScreenKeepsItsSharesOfTheHeight) {
    const boardGeometry::PlayLayout layout = boardGeometry::playLayoutFor(1366);
    EXPECT_FLOAT_EQ(layout.pagerBottom, 0.03f * 1366);
    EXPECT_FLOAT_EQ(layout.boardCentreY, 0.55f * 1366);
    EXPECT_FLOAT_EQ(layout.topRowY, 0.95f * 1366);
}

}  // namespace
