/*
 * Turns touches into widget events, button looks, slider values and scrolling, and lays out lists.
 * A touch that begins on a widget inside a scroll view is followed by both: the widget tracks it
 * until the drag is long enough, then the view interrupts the widget and the rest of the touch
 * moves the content. Moves of the content, whether by drag, wheel, jump or animation, end in
 * innerMoved, which runs the contentMoved hook and then the scroll listener. The list builds on
 * two such hooks: one marks the items near the view, the other drops items that left the
 * container.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/resources.h"

namespace engine {

namespace {
// Marks the running scroll, so that a new scroll, a wheel notch or a drag can find and stop it,
// and isScrolling can see it.
constexpr int kScrollActionTag = 0x5C0117;
// How far a finger moves before a scroll view takes the touch from a widget inside it.
constexpr float kDragThreshold = 12;

// Places a trimmed picture where it sat in its untrimmed source; dividing by scale turns pixels
// into units. With scale 2, a source 100 wide, a picture 60 wide, offset 10, s.width 50 and
// centre.x 50, x is 50 - 25 + (50 + 10 - 30) / 2 = 40 and w is 30. The picture's middle is then at
// 55, the offset's 5 units right of the centre.
void drawFrame(Painter& painter, const Frame& f, Size box, const Affine& world, float alpha,
               Color tint, Vec2 centre) {
    Size s = f.contentSize();
    (void)box;
    float w = f.width / f.scale, h = f.height / f.scale;
    float x =
        centre.x - s.width / 2 + (f.sourceWidth / 2.0f + f.offsetX - f.width / 2.0f) / f.scale;
    float y =
        centre.y - s.height / 2 + (f.sourceHeight / 2.0f + f.offsetY - f.height / 2.0f) / f.scale;
    painter.drawPicture(*f.texture, f.x, f.y, f.width, f.height, Rect(x, y, w, h), world, alpha,
                        tint);
}

// The search starts at the parent, so a scroll view asking for itself gets the next one out. Views
// with touch switched off are passed over.
ScrollView* scrollingAncestor(const Node* n) {
    for (Node* p = n->getParent(); p; p = p->getParent())
        if (auto* s = dynamic_cast<ScrollView*>(p); s && s->isTouchEnabled()) return s;
    return nullptr;
}

// Gives null for a picture that cannot be had, and the draw methods must cope with that. An empty
// name is simply no picture and logs nothing.
std::shared_ptr<const Frame> loadPicture(const std::string& name, PictureSource source) {
    if (name.empty()) return nullptr;
    if (source == PictureSource::Frame) {
        auto f = AtlasCache::shared().getFrame(name);
        if (!f) log("engine: atlas frame %s not found", name.c_str());
        return f;
    }
    std::string path = Resources::shared().fullPathFor(name);
    auto texture = path.empty() ? nullptr : TextureCache::shared().get(path);
    if (!texture) {
        if (path.empty()) log("engine: picture file %s not found", name.c_str());
        return nullptr;
    }
    // A file is used whole: with source size and size equal, the two halves in drawFrame cancel
    // out.
    auto f = std::make_shared<Frame>();
    f->name = name;
    f->texture = texture;
    f->width = f->sourceWidth = texture->getWidth();
    f->height = f->sourceHeight = texture->getHeight();
    return f;
}

// The node itself counts too: one hidden node anywhere up to the root hides it.
bool visibleChain(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------- Widget

Widget* Widget::create() { return createNode<Widget>(); }

// The listener calls the virtual touch methods, so subclasses change the handling by overriding
// them. tracking_ decides who gets the rest of a touch: the widget while it is true, the scroll
// view in scroller_ once interrupt() has cleared it.
Widget::Widget() {
    TouchListener l;
    l.onBegan = [this](Touch* t, TouchEvent*) { return touchBegan(t); };
    // After a scrolling parent took the touch over, the rest of it drives the parent.
    // The parent is only used while it is still above the widget (compared, never followed, before
    // that).
    auto scrollerAbove = [this]() {
        for (Node* p = getParent(); p; p = p->getParent())
            if (p == scroller_) return true;
        scroller_ = nullptr;
        return false;
    };
    l.onMoved = [this, scrollerAbove](Touch* t, TouchEvent*) {
        scrollerAbove();
        if (tracking_)
            touchMoved(t);
        else if (scroller_)
            scroller_->childTouchMoved(this, t);
    };
    l.onEnded = [this, scrollerAbove](Touch* t, TouchEvent*) {
        scrollerAbove();
        if (tracking_)
            touchEnded(t);
        else if (scroller_)
            scroller_->childTouchEnded(t);
        // touchEnded clears this itself; the line is needed for a touch that a scroll view had
        // taken over.
        scroller_ = nullptr;
    };
    l.onCancelled = [this, scrollerAbove](Touch* t, TouchEvent*) {
        scrollerAbove();
        if (tracking_)
            touchCancelled(t);
        else if (scroller_)
            scroller_->childTouchEnded(t);
        scroller_ = nullptr;
    };
    setTouchListener(l);
}

void Widget::setSwallowTouches(bool swallow) {
    if (getTouchListener()) getTouchListener()->swallowTouches = swallow;
}

// The point must lie in the widget's box and in the box of each ancestor that clips, so a part
// scrolled out of a clipping view takes no touch. Each test is made in that node's own space.
bool Widget::hitTest(Vec2 world) const {
    Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world))) return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (!p->clipsChildren()) continue;
        Size ps = p->getContentSize();
        if (!Rect(0, 0, ps.width, ps.height).containsPoint(p->convertToNodeSpace(world)))
            return false;
    }
    return true;
}

// The listener may take the widget out of the tree, so a Keep spans the call.
void Widget::emit(WidgetEvent event) {
    Keep<Widget> self(this);
    if (listener_) {
        WidgetListener copy = listener_;  // the listener may replace itself
        copy(this, event);
    }
}

// Only a real change reaches highlightChanged; touchMoved can therefore call this for every move.
void Widget::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    highlightChanged();
}

bool Widget::takesTouchAt(Vec2 world) const {
    return touchEnabled_ && visibleChain(this) && containsTouch(world);
}

bool Widget::touchBegan(Touch* touch) {
    if (!takesTouchAt(touch->getLocation())) return false;
    beginTracking(touch);
    return true;
}

// The scroll view is looked up once per touch and told before Began is emitted, so its drag state
// is reset before the listener runs.
void Widget::beginTracking(Touch* touch) {
    tracking_ = true;
    scroller_ = scrollingAncestor(this);
    if (scroller_) scroller_->childTouchBegan(touch);
    setHighlighted(true);
    emit(WidgetEvent::Began);
}

void Widget::touchMoved(Touch* touch) {
    // True means that the scroll view has the touch. The widget got its Cancelled from interrupt()
    // by then, so no Moved may follow.
    if (scroller_ && scroller_->childTouchMoved(this, touch)) return;
    setHighlighted(containsTouch(touch->getLocation()));
    emit(WidgetEvent::Moved);
}

// The state is cleared before the event goes out. Lifting the finger outside counts as Cancelled,
// so a listener that waits for Ended reacts only to a finished tap.
void Widget::touchEnded(Touch* touch) {
    tracking_ = false;
    if (scroller_) scroller_->childTouchEnded(touch);
    scroller_ = nullptr;
    bool inside = containsTouch(touch->getLocation());
    setHighlighted(false);
    emit(inside ? WidgetEvent::Ended : WidgetEvent::Cancelled);
}

void Widget::touchCancelled(Touch* touch) {
    tracking_ = false;
    if (scroller_) scroller_->childTouchEnded(touch);
    scroller_ = nullptr;
    setHighlighted(false);
    emit(WidgetEvent::Cancelled);
}

// Called by a scroll view when its drag begins. scroller_ is left set on purpose: with tracking_
// false, the listener sends the remaining moves and the end of the touch there.
void Widget::interrupt() {
    tracking_ = false;
    setHighlighted(false);
    emit(WidgetEvent::Cancelled);
}

std::string Widget::describe() const { return touchEnabled_ ? " touch=1" : " touch=0"; }

// ---------------------------------------------------------------- Button

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, PictureSource source) {
    Button* b = createNode<Button>();
    b->loadPictures(normal, pressed, disabled, source);
    return b;
}

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
}

// The normal picture alone gives the button its size; the other two are only drawn. The names are
// kept for describe().
void Button::loadPictures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, PictureSource source) {
    normalName_ = normal;
    pressedName_ = pressed;
    disabledName_ = disabled;
    normal_ = loadPicture(normal, source);
    pressed_ = loadPicture(pressed, source);
    disabled_ = loadPicture(disabled, source);
    setContentSize(normal_ ? normal_->contentSize() : Size());
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
}

bool Button::touchBegan(Touch* touch) {
    if (!enabled_) return false;
    return Widget::touchBegan(touch);
}

bool Button::takesTouchAt(Vec2 world) const { return enabled_ && Widget::takesTouchAt(world); }

// disabledLook_ changes only the picture, while enabled_ also stops touches. A missing disabled or
// pressed picture falls back to the normal one, and without that nothing is drawn.
void Button::draw(Painter& painter, const Affine& world, float alpha) {
    const Frame* f = normal_.get();
    if (!enabled_ || disabledLook_) {
        if (disabled_) f = disabled_.get();
    } else if (isHighlighted() && pressed_) {
        f = pressed_.get();
    }
    if (!f || !f->texture) return;
    Size s = getContentSize();
    // Drawing about the middle keeps a pressed picture of another size centred on the button.
    drawFrame(painter, *f, s, world, alpha, getColor(), Vec2(s.width / 2, s.height / 2));
}

// look names the state, even when draw() falls back to the normal picture for it.
std::string Button::describe() const {
    std::string look = !enabled_ || disabledLook_ ? "disabled"
                       : isHighlighted()          ? "pressed"
                                                  : "normal";
    std::string d = " normal=\"" + normalName_ + "\"";
    if (!pressedName_.empty()) d += " pressed=\"" + pressedName_ + "\"";
    if (!disabledName_.empty()) d += " disabled=\"" + disabledName_ + "\"";
    d += " look=" + look;
    if (!enabled_) d += " enabled=0";
    return d;
}

// ---------------------------------------------------------------- Slider

Slider* Slider::create(const std::string& bar, const std::string& ball, PictureSource source) {
    Slider* s = createNode<Slider>();
    s->loadPictures(bar, ball, source);
    return s;
}

Slider::Slider() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
    accessible().role = AccessibleRole::Slider;
}

// The width is the bar's alone, because percent is measured along it; the height is the larger of
// the two. A bar of 200 x 10 with a ball of 30 x 30 gives 200 x 30.
void Slider::loadPictures(const std::string& bar, const std::string& ball, PictureSource source) {
    barName_ = bar;
    ballName_ = ball;
    bar_ = loadPicture(bar, source);
    ball_ = loadPicture(ball, source);
    Size b = bar_ ? bar_->contentSize() : Size();
    Size k = ball_ ? ball_->contentSize() : Size();
    setContentSize(Size(b.width, std::max(b.height, k.height)));
}

void Slider::setPercent(int percent) { percent_ = std::max(0, std::min(100, percent)); }

// At 0 and 100 percent the ball's middle sits on an end of the bar, so half a ball is added on
// both sides. With a bar 200 wide and a ball 30 wide, x from -15 to 215 is taken. Clipping
// ancestors limit this as in hitTest.
bool Slider::containsTouch(Vec2 world) const {
    Size s = getContentSize();
    Size k = ball_ ? ball_->contentSize() : Size();
    Vec2 p = convertToNodeSpace(world);
    if (!Rect(-k.width / 2, 0, s.width + k.width, s.height).containsPoint(p)) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (!n->clipsChildren()) continue;
        Size ns = n->getContentSize();
        if (!Rect(0, 0, ns.width, ns.height).containsPoint(n->convertToNodeSpace(world)))
            return false;
    }
    return true;
}

// The reverse of percentFrom: the point at which a touch would set this percent, at half the
// slider's height.
Vec2 Slider::worldPointAt(int percent) const {
    Size s = getContentSize();
    return convertToWorldSpace(Vec2(s.width * std::clamp(percent, 0, 100) / 100.0f, s.height / 2));
}

void Slider::percentFrom(Vec2 world) {
    float w = getContentSize().width;
    // Without a width there is nothing to divide by, and the percent stays as it was. On a bar 150
    // wide, x = 50 gives 33.3 and so 33, and x = 180 gives 120, held to 100.
    if (w <= 0) return;
    Vec2 p = convertToNodeSpace(world);
    // Held to the bar before rounding: a finger far past an end (or a coordinate of 1e38) lands
    // at that end.
    float percent = std::isnan(p.x) ? 0 : std::max(0.0f, std::min(100.0f, p.x / w * 100));
    setPercent(static_cast<int>(std::lround(percent)));
}

// The value jumps to the finger at once, so a tap on the bar moves the ball there.
bool Slider::touchBegan(Touch* touch) {
    if (!Widget::touchBegan(touch)) return false;
    percentFrom(touch->getLocation());
    return true;
}

// Widget::touchMoved is not called, so the scroll view around a slider is never asked to take the
// touch over, and a slanted drag keeps moving the ball.
void Slider::touchMoved(Touch* touch) {
    percentFrom(touch->getLocation());
    emit(WidgetEvent::Moved);
}

// The percent is set first, so a listener reads the final value at Ended, and also at Cancelled
// when the finger was lifted outside.
void Slider::touchEnded(Touch* touch) {
    percentFrom(touch->getLocation());
    Widget::touchEnded(touch);
}

void Slider::draw(Painter& painter, const Affine& world, float alpha) {
    Size s = getContentSize();
    if (bar_ && bar_->texture)
        drawFrame(painter, *bar_, s, world, alpha, getColor(), Vec2(s.width / 2, s.height / 2));
    if (ball_ && ball_->texture)
        drawFrame(painter, *ball_, s, world, alpha, getColor(),
                  Vec2(s.width * static_cast<float>(percent_) / 100.0f, s.height / 2));
}

std::string Slider::describe() const {
    return " bar=\"" + barName_ + "\" ball=\"" + ballName_ +
           "\" percent=" + std::to_string(percent_);
}

// ---------------------------------------------------------------- ScrollView

class ScrollContent : public Node {
  public:
    explicit ScrollContent(ScrollView* owner) : owner_(owner) {}
    void childrenChanged() override {
        if (owner_) owner_->contentChanged();
    }
    // Not owned. The view's destructor sets it to null, hence the checks before each use.
    ScrollView* owner_;
};

// A scroll of the content that tells its view of every step.
class WatchedScroll : public TimedAction {
  public:
    // The slide is retained for as long as this wrapper lives. Both have the same duration, so
    // update can pass its t straight on.
    explicit WatchedScroll(TimedAction* slide) : TimedAction(slide->getDuration()), slide_(slide) {
        slide_->retain();
    }
    ~WatchedScroll() override { slide_->release(); }
    void start(Node* target) override {
        TimedAction::start(target);
        slide_->start(target);
    }
    // The slide moves the content first; innerMoved then works with the new position.
    void update(float t) override {
        slide_->update(t);
        auto* content = dynamic_cast<ScrollContent*>(getTarget());
        if (content && content->owner_) content->owner_->innerMoved();
    }
    void stop() override {
        slide_->stop();
        TimedAction::stop();
    }
    // The slide is cloned as well, so a copy does not share a running action with its original.
    TimedAction* clone() const override {
        auto* copy = new WatchedScroll(slide_->clone());
        copy->autorelease();
        return copy;
    }

  private:
    TimedAction* slide_;
};

ScrollView* ScrollView::create() { return createNode<ScrollView>(); }

ScrollView::~ScrollView() {
    // The content may outlive its view for the rest of a frame.
    if (auto* content = dynamic_cast<ScrollContent*>(inner_)) content->owner_ = nullptr;
}

void ScrollView::placeInner(Vec2 position) {
    inner_->setPosition(position);
    innerMoved();
}

// The hook comes before the listener, so in a list the items are already marked for the new
// position when the listener runs.
void ScrollView::innerMoved() {
    contentMoved();
    if (scrolled_) {
        // A copy: the listener may replace itself.
        auto listener = scrolled_;
        listener();
    }
}

ScrollView::ScrollView() {
    setTouchEnabled(true);
    inner_ = new ScrollContent(this);
    // Node::addChild is named because this class's own addChild puts children into the content.
    Node::addChild(inner_, 0);
    inner_->release();  // held by this view as its child
}

// The content grows with the view but does not shrink with it: content of 300 x 1000 in a view set
// to 320 x 500 becomes 320 x 1000. The new limits may leave the old position outside, so it is
// clamped again.
void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    if (!inner_) return;
    Size in = inner_->getContentSize();
    float oldTop = in.height + inner_->getPositionY();
    inner_->setContentSize(Size(std::max(in.width, size.width), std::max(in.height, size.height)));
    (void)oldTop;
    keepInnerInLimits();
    contentChanged();
}

// The size is never less than the view's. Positions count from the bottom, so growing content has
// to move down: from 400 to 1000 high, y goes from 0 to -600, and the top edge stays at 400.
void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    Size old = inner_->getContentSize();
    Size next(std::max(size.width, view.width), std::max(size.height, view.height));
    // What was at the top stays at the top.
    inner_->setPositionY(inner_->getPositionY() - (next.height - old.height));
    inner_->setContentSize(next);
    keepInnerInLimits();
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Children given to the view go into the content and scroll with it; only the content itself is
// the view's own child.
void ScrollView::addChild(Node* child, int z) {
    if (child == inner_) {
        Node::addChild(child, z);
        return;
    }
    inner_->addChild(child, z);
}

// With a view 400 high and content 1000 high, y runs from -600 (the top shows) to 0 (the bottom
// shows). The axis that does not scroll is pinned: x to 0, or y to its minimum, which shows the
// top. Content no larger than the view stays at 0.
Vec2 ScrollView::clampInner(Vec2 p) const {
    Size view = getContentSize(), in = inner_->getContentSize();
    float minX = std::min(0.0f, view.width - in.width),
          minY = std::min(0.0f, view.height - in.height);
    if (direction_ == ScrollDirection::Vertical) p.x = 0;
    if (direction_ == ScrollDirection::Horizontal) p.y = minY;
    return Vec2(std::max(minX, std::min(0.0f, p.x)), std::max(minY, std::min(0.0f, p.y)));
}

void ScrollView::keepInnerInLimits() { placeInner(clampInner(inner_->getPosition())); }

void ScrollView::scrollInnerTo(Vec2 position, float seconds, bool slowDown) {
    // An earlier scroll has to stop first, or two actions would set the position in turn.
    inner_->stopActionByTag(kScrollActionTag);
    // Clamping the target before the animation starts keeps it from running past the content's
    // edge.
    Vec2 target = clampInner(position);
    if (seconds <= 0) {
        placeInner(target);
        return;
    }
    TimedAction* move = act::moveTo(seconds, target);
    auto* a = new WatchedScroll(slowDown ? act::ease(move, Easing::CubicOut) : move);
    a->autorelease();
    a->setTag(kScrollActionTag);
    inner_->runAction(a);
}

// Returns true when the notch belonged to this view, even if the content was already at its limit
// and did not move.
bool ScrollView::wheel(Vec2 world, float across, float up) {
    if (!wheelEnabled_) return false;
    Vec2 local = convertToNodeSpace(world);
    Size view = getContentSize();
    if (local.x < 0 || local.y < 0 || local.x >= view.width || local.y >= view.height) return false;
    // One notch moves the content by this many design units.
    constexpr float kStep = 60;
    Vec2 p = inner_->getPosition();
    inner_->stopActionByTag(kScrollActionTag);
    // A plain wheel also scrolls a horizontal view: one notch up moves the content 60 to the
    // right, towards its left end. Otherwise a notch up lowers the content by 60, from -300 to
    // -360 for instance, towards its top.
    if (direction_ == ScrollDirection::Horizontal)
        p.x += (up - across) * kStep;
    else
        p.y -= up * kStep;
    placeInner(clampInner(p));
    return true;
}

// Only animated scrolls count; a drag or a jump does not.
bool ScrollView::isScrolling() const { return inner_->getActionByTag(kScrollActionTag) != nullptr; }

// 0 is the left end and 100 the right. For content 1000 wide in a view of 400, 25 percent gives x
// = -150.
void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool slowDown) {
    Size view = getContentSize(), in = inner_->getContentSize();
    float x = -(in.width - view.width) * percent / 100.0f;
    scrollInnerTo(Vec2(x, inner_->getPositionY()), seconds, slowDown);
}

// 0 is the top and 100 the bottom. For content 1000 high in a view of 400, minY is -600 and 25
// percent gives -600 + 150 = -450.
void ScrollView::scrollToPercentVertical(float percent, float seconds, bool slowDown) {
    Size view = getContentSize(), in = inner_->getContentSize();
    float minY = view.height - in.height;
    scrollInnerTo(Vec2(inner_->getPositionX(), minY - minY * percent / 100.0f), seconds, slowDown);
}

void ScrollView::scrollToBottom(float seconds, bool slowDown) {
    scrollToPercentVertical(100, seconds, slowDown);
}
void ScrollView::scrollToTop(float seconds, bool slowDown) {
    scrollToPercentVertical(0, seconds, slowDown);
}
void ScrollView::scrollToLeft(float seconds, bool slowDown) {
    scrollToPercentHorizontal(0, seconds, slowDown);
}
void ScrollView::scrollToRight(float seconds, bool slowDown) {
    scrollToPercentHorizontal(100, seconds, slowDown);
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!Widget::touchBegan(touch)) return false;
    dragging_ = false;
    dragStartInner_ = inner_->getPosition();
    return true;
}

// Both points are taken into the view's space, so the content follows the finger in a scaled view
// too. The position is the start plus the whole movement, not a sum of steps, so clamping at an
// edge leaves no error behind.
void ScrollView::dragTo(Touch* touch) {
    Vec2 start = convertToNodeSpace(touch->getStartLocation());
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 delta = now - start;
    if (!dragging_) {
        // Only movement along the scrolling axis counts towards the threshold, which leaves a drag
        // across it for an outer view.
        float along = direction_ == ScrollDirection::Horizontal ? std::fabs(delta.x)
                      : direction_ == ScrollDirection::Vertical ? std::fabs(delta.y)
                                                                : delta.length();
        if (along < kDragThreshold) return;
        dragging_ = true;
        inner_->stopActionByTag(kScrollActionTag);
        // A running scroll may have moved the content since the touch began, so the start is read
        // again once that scroll has stopped.
        dragStartInner_ = inner_->getPosition();
    }
    placeInner(clampInner(dragStartInner_ + delta));
}

void ScrollView::touchMoved(Touch* touch) {
    dragTo(touch);
    Widget::touchMoved(touch);
}

// A tap never reaches the listener, since no drag began. Cancelled drags are reported too. The
// flag is cleared before the call, and the listener gets the whole movement in the view's units.
void ScrollView::endDrag(Touch* touch) {
    bool dragged = dragging_;
    dragging_ = false;
    if (!dragged || !dragEnded_) return;
    auto listener = dragEnded_;  // a copy: the listener may replace itself
    listener(convertToNodeSpace(touch->getLocation()) -
             convertToNodeSpace(touch->getStartLocation()));
}

void ScrollView::touchEnded(Touch* touch) {
    endDrag(touch);
    Widget::touchEnded(touch);
}

void ScrollView::touchCancelled(Touch* touch) {
    endDrag(touch);
    Widget::touchCancelled(touch);
}

// The touch began on a widget inside, so this view's touchBegan has not run; the same drag state
// is reset here.
void ScrollView::childTouchBegan(Touch*) {
    dragging_ = false;
    dragStartInner_ = inner_->getPosition();
}

// Returns true when a scroll view has the touch. The child is interrupted only on the move that
// starts the drag, so it gets one Cancelled.
bool ScrollView::childTouchMoved(Widget* child, Touch* touch) {
    bool was = dragging_;
    dragTo(touch);
    if (dragging_ && !was) child->interrupt();
    if (dragging_ || direction_ == ScrollDirection::Both) return dragging_;
    // A drag across a view that scrolls one way belongs to the scrolling view around it, which
    // then takes the rest of the touch.
    Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    // For a vertical view inside a horizontal one, a finger 14 across and 3 up does not start a
    // drag here, since 3 is under 12; the 14 is enough to ask the outer view. That view needs no
    // childTouchBegan, as dragTo reads its start position when the drag begins.
    float across = direction_ == ScrollDirection::Vertical ? delta.x : delta.y;
    ScrollView* outer = scrollingAncestor(this);
    if (outer == nullptr || std::fabs(across) < kDragThreshold) return false;
    if (!outer->childTouchMoved(child, touch)) return false;
    // From now on the child's listener sends the moves and the end of this touch to the outer
    // view.
    child->scroller_ = outer;
    return true;
}

void ScrollView::childTouchEnded(Touch* touch) { endDrag(touch); }

// Filled in the view's own space, so the background stays put while the content scrolls.
void ScrollView::draw(Painter& painter, const Affine& world, float alpha) {
    if (!hasBackground_) return;
    Size s = getContentSize();
    painter.fillRect(Rect(0, 0, s.width, s.height), world, background_, alpha);
}

std::string ScrollView::describe() const {
    Vec2 p = inner_->getPosition();
    Size in = inner_->getContentSize();
    char buf[96];
    std::snprintf(buf, sizeof(buf), " inner=(%.1f,%.1f %.0fx%.0f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(in.width),
                  static_cast<double>(in.height));
    return buf;
}

// ---------------------------------------------------------------- ListView

ListView* ListView::create() { return createNode<ListView>(); }

ListView::ListView() { setDirection(ScrollDirection::Vertical); }

void ListView::pushBackItem(Widget* item) { insertItem(item, getItemCount()); }

// The index is held to the list: -5 inserts at the front, 99 in a list of three at the end.
void ListView::insertItem(Widget* item, int index) {
    if (!item) return;
    index = std::max(0, std::min(index, getItemCount()));
    // While laying_ is set, contentChanged ignores the list's own changes to its children;
    // refreshView below does the layout once.
    laying_ = true;
    getInnerContainer()->addChild(item);
    laying_ = false;
    items_.insert(items_.begin() + index, item);
    refreshView();
}

void ListView::removeItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    // Leaves items_ first, because removal from the parent may free the item.
    items_.erase(items_.begin() + index);
    laying_ = true;
    item->removeFromParent(true);
    laying_ = false;
    refreshView();
}

void ListView::removeLastItem() { removeItem(getItemCount() - 1); }

void ListView::removeAllItems() {
    while (!items_.empty()) removeLastItem();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

// Gives -1 for an item not in the list. Found at index 3 of 5, rend() - it is 4, and 4 - 1 is 3.
int ListView::getIndex(const Widget* item) const {
    // From the end: the item asked for is mostly the newest.
    auto it = std::find(items_.rbegin(), items_.rend(), item);
    return it == items_.rend() ? -1 : static_cast<int>(items_.rend() - it) - 1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

// A child added straight to the container does not become an item and causes no layout; only a
// missing item does.
void ListView::contentChanged() {
    if (laying_) return;
    // An item taken out of the container by other means leaves the list.
    Node* inner = getInnerContainer();
    if (!inner) return;
    auto before = items_.size();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [inner](Widget* w) { return w->getParent() != inner; }),
                 items_.end());
    if (items_.size() != before) refreshView();
}

void ListView::releaseLayout() {
    // Has to come first, since refreshView returns at once while the layout is held.
    held_ = false;
    refreshView();
}

// One pass adds up the length, the next places the items. Bounding boxes are used, so an item's
// scale and anchor count.
void ListView::refreshView() {
    Node* inner = getInnerContainer();
    if (!inner || held_) return;
    ++layouts_;
    Size view = getContentSize();
    bool horizontal = getDirection() == ScrollDirection::Horizontal;
    float total = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Rect b = items_[i]->getBoundingBox();
        total += horizontal ? b.size.width : b.size.height;
        // Margins go between items only: three items of 100 with a margin of 10 need 320.
        if (i + 1 < items_.size()) total += margin_;
    }
    if (horizontal)
        setInnerContainerSize(Size(total, view.height));
    else
        setInnerContainerSize(Size(view.width, total));
    // Read again, because the content is never shorter than the view. With a total of 320 in a
    // view 400 high, the cursor starts at 400 and the items' lower edges come to 300, 190 and 80,
    // so a short list sits at the top.
    Size in = getInnerContainerSize();
    float cursor = horizontal ? 0 : in.height;
    for (Widget* w : items_) {
        Rect b = w->getBoundingBox();
        Vec2 offset =
            w->getPosition() - b.origin;  // from the box's lower-left corner to the position
        if (horizontal) {
            w->setPosition(cursor + offset.x, (in.height - b.size.height) / 2 + offset.y);
            cursor += b.size.width + margin_;
        } else {
            cursor -= b.size.height;
            w->setPosition((in.width - b.size.width) / 2 + offset.x, cursor + offset.y);
            cursor -= margin_;
        }
    }
    // Resizing the content above already marked items, but by their old positions; now that they
    // are placed, all are marked anew.
    markItemsInView(true);
}

void ListView::contentMoved() { markItemsInView(false); }

// The range reaches one view length beyond both ends, so items are marked in view before they can
// be seen.
void ListView::markItemsInView(bool all) {
    Size view = getContentSize();
    float length = getDirection() == ScrollDirection::Horizontal ? view.width : view.height;
    std::pair<int, int> shown = itemsInView(length);
    auto inRange = [](int i, std::pair<int, int> r) { return i >= r.first && i <= r.second; };
    if (held_) return;  // laid out, and marked, when the layout is released
    int count = getItemCount();
    // After a change in the number of items the old indexes may mean other items, so the
    // remembered range cannot be used.
    all = all || static_cast<std::size_t>(count) != markedCount_;
    markedCount_ = items_.size();
    // When the range goes from 2..6 to 4..8, the short way marks 2 and 3 out of view and 7 and 8
    // in view, and leaves 4 to 6 alone. An empty range is 0..-1, over which the loops do not run.
    if (all) {
        for (int i = 0; i < count; ++i)
            items_[static_cast<std::size_t>(i)]->setOutOfView(!inRange(i, shown));
    } else {
        // Only the two ranges' ends change: what left and what came.
        for (int i = std::max(0, marked_.first); i <= std::min(marked_.second, count - 1); ++i)
            if (!inRange(i, shown)) items_[static_cast<std::size_t>(i)]->setOutOfView(true);
        for (int i = shown.first; i <= shown.second; ++i)
            if (!inRange(i, marked_)) items_[static_cast<std::size_t>(i)]->setOutOfView(false);
    }
    marked_ = shown;
}

// Gives the first and last index, both included, of the items within margin of the view. With a
// view 400 high, the content at y = -600 and a margin of 400, the span is 200 to 1400.
std::pair<int, int> ListView::itemsInView(float margin) const {
    Size view = getContentSize();
    Vec2 inner = getInnerContainerPosition();
    bool horizontal = getDirection() == ScrollDirection::Horizontal;
    // The view's span in the content's units: items run left to right, or top to bottom.
    float low = (horizontal ? -inner.x : -inner.y) - margin;
    float high = low + (horizontal ? view.width : view.height) + 2 * margin;
    auto before = [&](const Widget* item) {  // wholly before the span in the items' order
        Rect b = item->getBoundingBox();
        return horizontal ? b.maxX() <= low : b.minY() >= high;
    };
    auto after = [&](const Widget* item) {
        Rect b = item->getBoundingBox();
        return horizontal ? b.minX() >= high : b.maxY() <= low;
    };
    // A binary search, which relies on the items lying in order along the axis as refreshView
    // places them. Items that only touch the span's edge are left out.
    auto first = std::partition_point(items_.begin(), items_.end(), before);
    auto end =
        std::partition_point(first, items_.end(), [&](const Widget* w) { return !after(w); });
    if (first == end) return {0, -1};
    return {static_cast<int>(first - items_.begin()), static_cast<int>(end - items_.begin()) - 1};
}

// viewPoint and itemAnchor are fractions of the view and the item; the scroll brings the two
// points together. With a view 400 high, an item from 190 to 290 and both at 0.5, y is 200 - 240 =
// -40. scrollInnerTo clamps the result, so items near an end may stop short of the wanted point.
void ListView::scrollToItem(int index, Vec2 viewPoint, Vec2 itemAnchor, float seconds,
                            bool slowDown) {
    Widget* item = getItem(index);
    if (!item) return;
    Rect b = item->getBoundingBox();
    Size view = getContentSize();
    Vec2 target(view.width * viewPoint.x - (b.minX() + b.size.width * itemAnchor.x),
                view.height * viewPoint.y - (b.minY() + b.size.height * itemAnchor.y));
    scrollInnerTo(target, seconds, slowDown);
}

}  // namespace engine
