/*
 * Shows a long vertical list while building row widgets only for the items in or near the view.
 * update() compares the wanted range with built_, empties rows that left it into spare_, and takes
 * rows from there for items that came in. Scrolling, resizing and count changes all end in
 * update(). The filler and emptier callbacks give a row its content and take it back.
 */
#include "engine/recycling_list_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

RecyclingListView* RecyclingListView::create() { return createNode<RecyclingListView>(); }

RecyclingListView::RecyclingListView() { setDirection(ScrollDirection::Vertical); }

RecyclingListView::~RecyclingListView() {
    // Spare rows have no parent; the reference taken in emptyRow() is given up here.
    for (Widget* row : spare_) row->release();
}

void RecyclingListView::setItemHeight(float height) {
    assert(height > 0);
    itemHeight_ = height;
    // The content's height depends on the item height, so the count is applied again.
    setItemCount(count_);
}

void RecyclingListView::setMarginItems(int items) {
    marginItems_ = std::max(0, items);
    update(false);
}

void RecyclingListView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    update(true);
}

void RecyclingListView::setItemCount(int count) {
    count_ = std::max(0, count);
    // Keeps what was at the top at the top, and the content within its limits.
    setInnerContainerSize(Size(getContentSize().width, static_cast<float>(count_) * itemHeight_));
    // Kept rows must move because positions count from the content's bottom: at height 50, item 0
    // sits at 450 among 10 items and at 950 among 20. They are not filled again; refreshItems()
    // does that.
    update(true);
}

Widget* RecyclingListView::getItem(int index) const {
    if (index < built_.first || index > built_.second) return nullptr;
    return rows_[static_cast<std::size_t>(index - built_.first)];
}

void RecyclingListView::refreshItem(int index) {
    Widget* row = getItem(index);
    if (row == nullptr) return;
    // The emptier runs while the row still has its children.
    if (emptier_) emptier_(row, index);
    row->removeAllChildren(true);
    if (filler_) filler_(row, index);
}

void RecyclingListView::refreshItems() {
    for (int index = built_.first; index <= built_.second; ++index) refreshItem(index);
}

void RecyclingListView::releaseLayout() {
    // While held_ is set update() does nothing, so every row is placed anew afterwards.
    held_ = false;
    update(true);
}

void RecyclingListView::scrollToItem(int index, Vec2 viewPoint, Vec2 itemAnchor, float seconds,
                                     bool slowDown) {
    if (index < 0 || index >= count_) return;
    Size view = getContentSize();
    // Example: 20 items of height 50 in a view of 300, index 9, both y fractions 0.5: bottom is
    // 500 and the target y is 150 - 525 = -375.
    float bottom = getInnerContainerSize().height - static_cast<float>(index + 1) * itemHeight_;
    Vec2 target(view.width * viewPoint.x - view.width * itemAnchor.x,
                view.height * viewPoint.y - (bottom + itemHeight_ * itemAnchor.y));
    scrollInnerTo(target, seconds, slowDown);
}

void RecyclingListView::contentMoved() { update(false); }

std::pair<int, int> RecyclingListView::itemsInView(float margin) const {
    if (count_ == 0) return {0, -1};
    float view = getContentSize().height;
    // The view's top and bottom measured down from the content's top.
    float top = getInnerContainerSize().height + getInnerContainerPosition().y - view - margin;
    float bottom = top + view + 2 * margin;
    int first = std::max(static_cast<int>(std::floor(top / itemHeight_)), 0);
    // An item that only touches the lower edge is not counted: bottom 300 at height 50 gives last
    // item 5. The empty range {0, -1} has length 0 in update().
    int last = std::min(static_cast<int>(std::ceil(bottom / itemHeight_)) - 1, count_ - 1);
    if (first > last) return {0, -1};
    return {first, last};
}

void RecyclingListView::update(bool placeAll) {
    // A call made during an update, say from a filler, returns at once, so rows_ cannot change
    // under the loops below.
    if (held_ || updating_) return;
    updating_ = true;
    std::pair<int, int> reach = itemsInView(static_cast<float>(marginItems_) * itemHeight_);
    auto inReach = [&reach](int index) { return index >= reach.first && index <= reach.second; };
    std::vector<Widget*> next(static_cast<std::size_t>(reach.second - reach.first + 1), nullptr);
    // Leaving rows are emptied first, so the second loop can reuse them at once.
    for (int index = built_.first; index <= built_.second; ++index) {
        Widget* row = rows_[static_cast<std::size_t>(index - built_.first)];
        if (!inReach(index)) {
            emptyRow(row, index);
            continue;
        }
        if (placeAll) place(row, index);
        next[static_cast<std::size_t>(index - reach.first)] = row;
    }
    rows_ = std::move(next);
    // rows_ and built_ change together, before any filler runs, so getItem() already works inside
    // one.
    built_ = reach;
    for (int index = reach.first; index <= reach.second; ++index) {
        Widget*& row = rows_[static_cast<std::size_t>(index - reach.first)];
        if (row != nullptr) continue;
        row = takeSpareRow();
        place(row, index);
        if (filler_) filler_(row, index);
    }
    updating_ = false;
}

void RecyclingListView::place(Widget* row, int index) {
    row->setContentSize(Size(getContentSize().width, itemHeight_));
    float bottom = getInnerContainerSize().height - static_cast<float>(index + 1) * itemHeight_;
    row->setPosition(0, bottom);
}

Widget* RecyclingListView::takeSpareRow() {
    Widget* row = nullptr;
    if (spare_.empty()) {
        row = Widget::create();
        row->setAnchorPoint(Vec2(0, 0));
        getInnerContainer()->addChild(row);
    } else {
        row = spare_.back();
        spare_.pop_back();
        // Added before the release, so the row always has a holder.
        getInnerContainer()->addChild(row);
        row->release();  // now held by the content
    }
    return row;
}

void RecyclingListView::emptyRow(Widget* row, int index) {
    if (emptier_) emptier_(row, index);
    row->removeAllChildren(true);
    // Must come before the removal, which drops the parent's reference.
    row->retain();  // kept for the next item that comes into reach
    row->removeFromParent(false);
    spare_.push_back(row);
}

}  // namespace engine
