#include "play/board_geometry.h"

#include <algorithm>
#include <cmath>

#include "assets/resources.h"
#include "engine/runtime.h"

namespace boardGeometry {

namespace {

constexpr float kPagerShare = 0.03f;
constexpr float kTopRowShare = 0.95f;
constexpr float kPagerHeight = assets::kPageHeight;
constexpr float kHistoryLine = kPagerHeight / 4;
constexpr int kMostExtraLines = 4;
// The board with its frame, and the top row (the clock panel is its tallest picture).
constexpr float kBoardHeight = 8 * kSquareWidth + 2 * assets::kBoardBorder;
constexpr float kTopRowHeight = 80;
// The height of a 16:9 screen, the tallest laid out by shares.
constexpr float kTallestByShares = 1366;
// Between the board's frame and the rows above and below it, at least.
constexpr float kLeastGap = 12;
// Over the top row at least: the clock's upper time rises above its panel.
constexpr float kLeastTopMargin = 14;
// How the rest of the spare height is shared: under the pager, between pager and board, between
// board and top row (and what is left over the top row).
constexpr float kBottomShare = 0.12f, kGapShare = 0.38f;

PlayLayout bySharesOf(float h) {
    return PlayLayout{kPagerShare * h, kPagerHeight, kCentreHeightShare * h, kTopRowShare * h};
}

// The rows stacked from the bottom with the spare height shared out.
PlayLayout evenlyFor(float h, float pagerHeight) {
    const float spare =
        std::max(0.0f, h - pagerHeight - kBoardHeight - kTopRowHeight - kLeastTopMargin);
    PlayLayout layout{};
    layout.pagerBottom = kBottomShare * spare;
    layout.pagerHeight = pagerHeight;
    const float boardBottom = layout.pagerBottom + pagerHeight + kGapShare * spare;
    layout.boardCentreY = boardBottom + kBoardHeight / 2;
    layout.topRowY = boardBottom + kBoardHeight + kGapShare * spare + kTopRowHeight / 2;
    return layout;
}

}  // namespace

PlayLayout playLayoutFor(float h) {
    if (h > kTallestByShares) {
        // Near half of what a taller screen adds goes to history lines, the rest to the gaps.
        const int lines =
            std::min(kMostExtraLines,
                     static_cast<int>(std::floor((h - kTallestByShares) * 0.45f / kHistoryLine)));
        return evenlyFor(h, kPagerHeight + lines * kHistoryLine);
    }
    PlayLayout layout = bySharesOf(h);
    const float boardBottom = layout.boardCentreY - kBoardHeight / 2;
    const float boardTop = layout.boardCentreY + kBoardHeight / 2;
    const bool crowded = boardTop + kLeastGap > layout.topRowY - kTopRowHeight / 2 ||
                         layout.pagerBottom + kPagerHeight + kLeastGap > boardBottom;
    return crowded ? evenlyFor(h, kPagerHeight) : layout;
}

PlayLayout playLayout() { return playLayoutFor(visibleHeight()); }

float visibleWidth() { return engine::runtime().getVisibleSize().width; }

float visibleHeight() { return engine::runtime().getVisibleSize().height; }

float squareHeight() { return kSquareWidth * visibleWidth() / assets::kDesignWidth; }

engine::Vec2 boardCentre() { return engine::Vec2(kCentreX, playLayout().boardCentreY); }

// The middle of rows and columns 0 to 7 is 3.5: column 0 lies at 384 - 3.5 * 90 = 69, column 7 at
// 699.
engine::Vec2 squareCentre(int row, int column) {
    engine::Vec2 centre = boardCentre();
    return engine::Vec2(centre.x + (column - 3.5f) * kSquareWidth,
                        centre.y + (row - 3.5f) * squareHeight());
}

}  // namespace boardGeometry
