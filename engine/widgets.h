// Widgets: touchable nodes that report touch events to a listener with the sender.
//   Widget      a plain panel (touches off unless enabled)
//   Button      normal, pressed and disabled pictures
//   Slider      a bar and a ball, an integer percentage 0..100
//   ScrollView  a clipping view over an inner container, scrolled by dragging or over a time
//   ListView    a scroll view that lines up its items (horizontal or vertical)
// A touch that begins on a widget gets Began; Moved while it moves; Ended when lifted on the
// widget, Cancelled when lifted elsewhere (or cancelled by the system, or taken over by a scrolling
// parent).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/atlas_cache.h"
#include "engine/easing.h"
#include "engine/node.h"

namespace engine {

enum class WidgetEvent { Began, Moved, Ended, Cancelled };

// How a widget is offered to keyboard focus and to assistive technology.
enum class AccessibleRole { Button, Switch, Slider };
struct AccessibleInfo {
    // Empty: the widget is not offered.
    std::string name;
    AccessibleRole role = AccessibleRole::Button;
    // A switch that is on.
    bool checked = false;
    // A slider's current stop in words.
    std::string value;
    // A slider's stops, in percent, lowest first.
    std::vector<int> steps;
};
using WidgetListener = std::function<void(Node* sender, WidgetEvent event)>;

// Where a widget's pictures come from.
enum class PictureSource { Frame, File };

class ScrollView;

class Widget : public Node {
  public:
    static Widget* create();
    Widget();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    void addTouchEventListener(WidgetListener listener) { listener_ = std::move(listener); }
    // Inside the content rectangle and inside every clipping ancestor.
    bool hitTest(Vec2 world) const;
    bool isHighlighted() const { return highlighted_; }
    // A new touch at `world` would begin on this widget.
    virtual bool takesTouchAt(Vec2 world) const;
    AccessibleInfo& accessible() { return accessible_; }
    const AccessibleInfo& accessible() const { return accessible_; }

    std::string describe() const override;

  protected:
    virtual bool touchBegan(Touch* touch);
    virtual void touchMoved(Touch* touch);
    virtual void touchEnded(Touch* touch);
    virtual void touchCancelled(Touch* touch);
    virtual void highlightChanged() {}
    // Where touches count as on the widget (the content rectangle by default).
    virtual bool containsTouch(Vec2 world) const { return hitTest(world); }
    // Starts following a touch: highlight, Began, and a scrolling parent informed.
    void beginTracking(Touch* touch);
    void emit(WidgetEvent event);
    void setHighlighted(bool h);

  private:
    friend class ScrollView;
    // A scrolling parent took the touch over.
    void interrupt();
    WidgetListener listener_;
    AccessibleInfo accessible_;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    ScrollView* scroller_ = nullptr;
};

class Button : public Widget {
  public:
    // Pictures by atlas frame name (or file); pressed and disabled may be empty (normal is used).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          PictureSource source = PictureSource::Frame);
    Button();
    // Sets new pictures (e.g. after a theme change); the size follows the normal picture.
    void loadPictures(const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "",
                      PictureSource source = PictureSource::Frame);
    // Disabled: the disabled picture and no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Only the look: the disabled picture while the button stays tappable (for on/off toggles).
    void setDisabledLook(bool disabledLook) { disabledLook_ = disabledLook; }
    bool hasDisabledLook() const { return disabledLook_; }
    bool takesTouchAt(Vec2 world) const override;
    // The pictures in use; null when missing.
    const Frame* getNormalFrame() const { return normal_.get(); }
    const Frame* getPressedFrame() const { return pressed_.get(); }

    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

  protected:
    bool touchBegan(Touch* touch) override;

  private:
    std::string normalName_, pressedName_, disabledName_;
    std::shared_ptr<const Frame> normal_, pressed_, disabled_;
    bool enabled_ = true;
    bool disabledLook_ = false;
};

class Slider : public Widget {
  public:
    static Slider* create(const std::string& bar, const std::string& ball,
                          PictureSource source = PictureSource::Frame);
    Slider();
    void loadPictures(const std::string& bar, const std::string& ball,
                      PictureSource source = PictureSource::Frame);
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // Where on the screen the ball stands at `percent`.
    Vec2 worldPointAt(int percent) const;

    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

  protected:
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    // The bar, widened by half a ball at each end.
    bool containsTouch(Vec2 world) const override;

  private:
    void percentFrom(Vec2 world);
    std::string barName_, ballName_;
    std::shared_ptr<const Frame> bar_, ball_;
    int percent_ = 0;
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Widget {
  public:
    static ScrollView* create();
    ScrollView();
    ~ScrollView() override;

    void setContentSize(Size size) override;
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    Vec2 getInnerContainerPosition() const;
    // Children go into the inner container.
    void addChild(Node* child, int z) override;
    using Node::addChild;

    void setClippingEnabled(bool c) { clipping_ = c; }
    bool clipsChildren() const override { return clipping_; }
    void setScrollBarEnabled(bool e) { scrollBar_ = e; }
    void setBackgroundColor(Color c) {
        background_ = c;
        hasBackground_ = true;
    }
    void setBounceEnabled(bool) {}

    // 0% shows the left end, 100% the right end; values outside are clamped by the scroll limits.
    void scrollToPercentHorizontal(float percent, float seconds, bool slowDown);
    // 0% shows the top, 100% the bottom.
    void scrollToPercentVertical(float percent, float seconds, bool slowDown);
    void scrollToBottom(float seconds, bool slowDown);
    void scrollToTop(float seconds, bool slowDown);
    void scrollToLeft(float seconds, bool slowDown);
    void scrollToRight(float seconds, bool slowDown);
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
    // Moves the inner container to `position` (clamped), over a time with easing.
    void scrollInnerTo(Vec2 position, float seconds, bool slowDown);
    bool isScrolling() const;
    // Called whenever the content moves within the view: a scroll's every step, a drag, the
    // wheel, a change of the content's size.
    void setScrolledListener(std::function<void()> listener) { scrolled_ = std::move(listener); }
    // Called when a finger that dragged the content lifts, with how far it moved in the view's
    // units (for a view that turns pages: the caller scrolls to the page it was dragged toward).
    void setDragEndedListener(std::function<void(Vec2 moved)> listener) {
        dragEnded_ = std::move(listener);
    }
    // The wheel over the view scrolls it (on by default).
    void setWheelEnabled(bool on) { wheelEnabled_ = on; }
    bool wheel(Vec2 world, float across, float up) override;

    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

  protected:
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // The inner container's children changed (list views lay out again).
    virtual void contentChanged() {}
    // The inner container moved within the view.
    virtual void contentMoved() {}
    Vec2 clampInner(Vec2 p) const;
    void keepInnerInLimits();

  private:
    friend class Widget;
    friend class ScrollContent;
    friend class WatchedScroll;
    // Touches that began on a widget inside: true when the scroll view takes the touch over.
    void childTouchBegan(Touch* touch);
    bool childTouchMoved(Widget* child, Touch* touch);
    void childTouchEnded(Touch* touch);
    void dragTo(Touch* touch);
    // The drag of touch is over (when there was one).
    void endDrag(Touch* touch);
    void placeInner(Vec2 position);
    void innerMoved();
    Node* inner_ = nullptr;
    std::function<void()> scrolled_;
    std::function<void(Vec2)> dragEnded_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool clipping_ = true;
    bool scrollBar_ = true;
    bool hasBackground_ = false;
    Color background_;
    bool dragging_ = false;
    bool wheelEnabled_ = true;
    Vec2 dragStartInner_;
};

class ListView : public ScrollView {
  public:
    static ListView* create();
    ListView();

    void pushBackItem(Widget* item);
    void insertItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(int index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    int getItemCount() const { return static_cast<int>(items_.size()); }
    int getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // Scrolls so that the item's point `itemAnchor` (0..1 of its size) lands on `viewPoint`
    // (0..1 of the view), clamped by the scroll limits.
    void scrollToItem(int index, Vec2 viewPoint, Vec2 itemAnchor, float seconds,
                      bool slowDown = true);
    // The first and last index of the items that stand within the view or less than `margin`
    // outside it, {0, -1} for none; found by halving, for lists of items in a line.
    std::pair<int, int> itemsInView(float margin) const;
    // Lays the items out again (done by every change; call after resizing an item).
    void refreshView();
    // While held, adding and removing items leaves the layout for releaseLayout, which lays the
    // list out once: filling a long list costs one layout instead of one per item.
    void holdLayout() { held_ = true; }
    void releaseLayout();
    // How many times the list has been laid out.
    int getLayoutCount() const { return layouts_; }

  protected:
    void contentChanged() override;
    void contentMoved() override;

  private:
    // Marks the items far outside the view (more than a view's length away) out of view; the
    // others in view. All of them after a layout, else only those whose mark changes.
    void markItemsInView(bool all);
    std::vector<Widget*> items_;
    std::pair<int, int> marked_{0, -1};
    std::size_t markedCount_ = 0;
    float margin_ = 0;
    bool laying_ = false;
    bool held_ = false;
    int layouts_ = 0;
};

}  // namespace engine
