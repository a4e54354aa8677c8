// RecyclingListView: a vertical list of items of one height, top to bottom, that builds a row
// (a widget) only for the items within the view and a margin around it. A row whose item scrolls
// out of reach is emptied and handed to the next item that comes into reach, so a list of any
// length holds a few rows. Items are indexes; what a row shows is built by the filler from the
// caller's data.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/widgets.h"

namespace engine {

class RecyclingListView : public ScrollView {
  public:
    // Builds item `index`'s content into an empty row (a widget of the view's width and the
    // item height).
    using RowFiller = std::function<void(Widget* row, int index)>;
    // Called before a row's content is dropped (when it leaves reach, is refreshed or removed).
    using RowEmptier = std::function<void(Widget* row, int index)>;

    static RecyclingListView* create();
    RecyclingListView();
    ~RecyclingListView() override;

    // The height of each item, and how many items beyond each end of the view keep their rows.
    void setItemHeight(float height);
    float getItemHeight() const { return itemHeight_; }
    void setMarginItems(int items);
    void setRowFiller(RowFiller filler) { filler_ = std::move(filler); }
    void setRowEmptier(RowEmptier emptier) { emptier_ = std::move(emptier); }

    // Items are added or taken off at the end; what was at the top stays at the top.
    void setItemCount(int count);
    int getItemCount() const { return count_; }
    void removeLastItem() { setItemCount(count_ - 1); }
    // The row of item index; null when the item is out of reach of the view (or no such item).
    Widget* getItem(int index) const;
    // Builds the item's row again from its data; nothing when it has no row.
    void refreshItem(int index);
    // Builds every row again.
    void refreshItems();
    // While held, changes of the count build nothing; releaseLayout builds what is in reach.
    void holdLayout() { held_ = true; }
    void releaseLayout();
    // The first and last index of the items that stand within the view or less than `margin`
    // (in the content's units) outside it, {0, -1} for none.
    std::pair<int, int> itemsInView(float margin) const;
    // The first and last index of the items with a row, {0, -1} for none.
    std::pair<int, int> itemsBuilt() const { return built_; }
    // How many row widgets the list owns, built or waiting to be reused.
    int getRowWidgetCount() const { return static_cast<int>(rows_.size() + spare_.size()); }

    // Scrolls so that the item's point `itemAnchor` (0..1 of its size) lands on `viewPoint`
    // (0..1 of the view), clamped by the scroll limits; the item need not have a row.
    void scrollToItem(int index, Vec2 viewPoint, Vec2 itemAnchor, float seconds,
                      bool slowDown = true);

    void setContentSize(Size size) override;

  protected:
    void contentMoved() override;

  private:
    // Builds what came into reach, empties what left it; `placeAll` puts every built row in its
    // place again (after the content's height changed).
    void update(bool placeAll);
    void place(Widget* row, int index);
    Widget* takeSpareRow();
    void emptyRow(Widget* row, int index);
    // The rows of the items in reach, rows_[i] showing item built_.first + i.
    std::vector<Widget*> rows_;
    std::vector<Widget*> spare_;
    std::pair<int, int> built_{0, -1};
    RowFiller filler_;
    RowEmptier emptier_;
    float itemHeight_ = 1;
    int marginItems_ = 0;
    int count_ = 0;
    bool held_ = false;
    bool updating_ = false;
};

}  // namespace engine
