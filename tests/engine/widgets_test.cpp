#include "engine/widgets.h"

#include <sys/stat.h>

#include "engine/atlas_cache.h"
#include "engine/recycling_list_view.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/tree_dump.h"
#include "test_pictures.h"
#include "test_support.h"

using namespace engine;

namespace {

// Shared ground for the tests: the atlas, a running scene with one layer, and the event text. A
// test that checks events in several stages clears events_ between them, because it only ever
// grows.
class WidgetsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::shared().setRoot(pictures_.path());
        // 100 x 50 button pictures, a 200 x 20 bar and a 20 x 30 ball.
        enginetest::writePicture(pictures_.path() + "/ui.png", 300, 100,
                                 {{0, 0, 100, 50, 0xFF00FF00},
                                  {100, 0, 100, 50, 0xFF008800},
                                  {200, 0, 100, 50, 0xFF888888},
                                  {0, 50, 200, 20, 0xFFFFFFFF},
                                  {200, 50, 20, 30, 0xFFFF0000}});
        enginetest::writeFrameList(pictures_.path() + "/ui.plist", "ui.png", 300, 100,
                                   {{"b_normal.png", 0, 0, 100, 50},
                                    {"b_pressed.png", 100, 0, 100, 50},
                                    {"b_disabled.png", 200, 0, 100, 50},
                                    {"bar.png", 0, 50, 200, 20},
                                    {"ball.png", 200, 50, 20, 30}},
                                   1);
        // A failed assertion here ends SetUp, and the test body is then skipped, so no test meets
        // a null layer_.
        ASSERT_TRUE(AtlasCache::shared().addAtlas("ui.plist"));
        scene_ = Scene::create();
        layer_ = Layer::create();
        scene_->addChild(layer_);
        host().runScene(scene_);
        // The layer claims whatever touch reaches it, so "layer " in events_ proves that no widget
        // above it took the touch.
        TouchListener l;
        l.onBegan = [this](Touch*, TouchEvent*) {
            events_ += "layer ";
            return true;
        };
        layer_->setTouchListener(l);
    }
    // Gives a listener that writes "tag:event " for its sender. It captures the fixture, so one
    // recorder serves many widgets and the tags tell them apart.
    WidgetListener recorder() {
        return [this](Node* sender, WidgetEvent e) {
            // Indexed by the numeric value of WidgetEvent, so the order here must match the order
            // of the enum.
            const char* names[] = {"began", "moved", "ended", "cancelled"};
            events_ += std::to_string(sender->getTag()) + ":" + names[static_cast<int>(e)] + " ";
        };
    }
    // The tag must be set before the first touch, as the recorder reads it at the time of the
    // event.
    Button* button(float x, float y, int tag) {
        Button* b = Button::create("b_normal.png", "b_pressed.png", "b_disabled.png");
        b->setPosition(x, y);
        b->setTag(tag);
        b->addTouchEventListener(recorder());
        layer_->addChild(b, 5);
        return b;
    }
    testsupport::TempFolder pictures_{"passant-engine-test"};
    // Plain pointers that the fixture never deletes.
    Scene* scene_ = nullptr;
    Layer* layer_ = nullptr;
    std::string events_;
};

TEST_F(WidgetsTest, ButtonTapReportsBeganAndEndedWithItsTag) {
    Button* b = button(384, 500, 28);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    host().tap(384, 500);
    EXPECT_EQ(events_, "28:began 28:ended ");
}

// The button is 50 high and centred on y 500, so it covers 475 to 525 and y 600 is off it. The
// look returns to normal while the finger is still down, and the lift then counts as cancelled,
// not ended.
TEST_F(WidgetsTest, LiftingOffTheButtonCancels) {
    Button* b = button(384, 500, 2);
    host().down(384, 500);
    EXPECT_NE(describeNode(b).find("look=pressed"), std::string::npos);
    host().move(384, 600);
    EXPECT_NE(describeNode(b).find("look=normal"), std::string::npos);
    host().up(384, 600);
    EXPECT_EQ(events_, "2:began 2:moved 2:cancelled ");
}

// 3e9 is beyond a 32-bit int and 1e38 is near the limit of float, so the percent has to be limited
// before it becomes an int. The last two cases lie just one unit past the bar: 485 gives (485 -
// 284) / 200 = 100.5 percent, held at 100, and 283 gives -0.5, held at 0.
TEST_F(WidgetsTest, ASliderDraggedToAHugeCoordinateLandsAtItsEnd) {
    Slider* s = Slider::create("bar.png", "ball.png");
    s->setPosition(384, 300);  // the bar spans x 284..484
    layer_->addChild(s, 3);
    const struct {
        float x;
        int percent;
    } cases[] = {{1e38f, 100}, {3e9f, 100}, {-3e9f, 0}, {-1e38f, 0}, {485, 100}, {283, 0}};
    for (const auto& c : cases) {
        host().down(300, 300);
        host().move(c.x, 300);
        EXPECT_EQ(s->getPercent(), c.percent) << c.x;
        // Ends the touch so that the next case starts with a fresh press.
        host().cancel(c.x, 300);
    }
}

// Two separate switches: setEnabled(false) takes the button out of touch handling, so the layer
// gets the tap, while setDisabledLook changes the picture and leaves the events coming.
TEST_F(WidgetsTest, DisabledButtonLetsTheTouchThroughButDisabledLookDoesNot) {
    Button* b = button(384, 500, 9);
    b->setEnabled(false);
    host().tap(384, 500);
    EXPECT_EQ(events_, "layer ");
    events_.clear();
    b->setEnabled(true);
    b->setDisabledLook(true);
    host().tap(384, 500);
    EXPECT_EQ(events_, "9:began 9:ended ");
    EXPECT_NE(describeNode(b).find("look=disabled"), std::string::npos);
}

// Unlike a button, a plain widget ignores touches until it is told to take them, even with a
// listener set and the finger inside it.
TEST_F(WidgetsTest, PlainWidgetTakesTouchesOnlyWhenEnabled) {
    Widget* w = Widget::create();
    w->setContentSize(Size(768, 1024));
    w->setTag(5);
    w->addTouchEventListener(recorder());
    layer_->addChild(w, 1);
    host().tap(10, 10);
    EXPECT_EQ(events_, "layer ");
    events_.clear();
    w->setTouchEnabled(true);
    host().tap(10, 10);
    EXPECT_EQ(events_, "5:began 5:ended ");
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndReportsTheRelease) {
    Slider* s = Slider::create("bar.png", "ball.png");
    // As wide as the bar (200) and as high as the taller ball (30).
    EXPECT_EQ(s->getContentSize(), Size(200, 30));
    s->setPosition(384, 300);  // the bar spans x 284..484
    s->setTag(2);
    s->addTouchEventListener(recorder());
    layer_->addChild(s, 3);
    host().down(300, 300);
    // (300 - 284) / 200 is 8 percent; the move to 360 below gives 76 / 200, or 38.
    EXPECT_EQ(s->getPercent(), 8);
    host().move(360, 300);
    host().up(360, 300);
    EXPECT_EQ(s->getPercent(), 38);
    EXPECT_EQ(events_, "2:began 2:moved 2:ended ");
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-3);
    EXPECT_EQ(s->getPercent(), 0);
    events_.clear();
    // The right end of the bar. The percent follows x alone, so moving up off the slider keeps
    // 100, but the release out there is reported as cancelled.
    host().down(484, 300);
    host().move(484, 500);  // off the slider
    host().up(484, 500);
    EXPECT_EQ(s->getPercent(), 100);
    EXPECT_EQ(events_, "2:began 2:moved 2:cancelled ");
}

// Makes a horizontal list of three pages, each as large as the view, tagged with their index. The
// pages lie at x 0, 650 and 1300, so the container can move between 650 - 1950 = -1300 and 0.
ListView* pager(Layer* layer) {
    ListView* list = ListView::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize(Size(650, 150));
    list->setPosition(59, 30);
    layer->addChild(list, 4);
    for (int i = 0; i < 3; ++i) {
        Widget* page = Widget::create();
        page->setContentSize(Size(650, 150));
        page->setTag(i);
        list->pushBackItem(page);
    }
    return list;
}

TEST_F(WidgetsTest, HorizontalListScrollsAPageToTheViewOverItsTime) {
    ListView* list = pager(layer_);
    EXPECT_EQ(list->getInnerContainerSize(), Size(1950, 150));
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionX(), 1300);
    list->scrollToItem(1, Vec2(0, 0), Vec2(0, 0), 0.5f);
    // Half of the scroll: 0.5 seconds take 30 frames, so it still runs after 15 and is over after
    // 30.
    host().advanceFrames(15);
    EXPECT_TRUE(list->isScrolling());
    host().advanceFrames(15);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -650);
    // Scrolling the last page's corner to the view's corner is within the limits; past it is not.
    list->scrollToItem(2, Vec2(0, 0), Vec2(0, 0), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -1300);
    // The first point is in the view, the second in the item. Page 2's right edge (1950) at the
    // view's left would need -1950, which is held at -1300. The next call asks for +650, page 0's
    // left edge at the view's right, and is held at 0.
    list->scrollToItem(2, Vec2(0, 0), Vec2(1, 0), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -1300);
    list->scrollToItem(0, Vec2(1, 0), Vec2(0, 0), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0);
    // An index outside 0 to 2 gives null.
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
}

// The items are laid out afresh after each change, so positions always follow the index: the new
// front page pushes the old first page from 0 to 650, and removing it brings that page back to 0.
TEST_F(WidgetsTest, ListItemsCanBeInsertedAndRemovedAtAnIndex) {
    ListView* list = pager(layer_);
    Widget* front = Widget::create();
    front->setContentSize(Size(650, 150));
    front->setTag(28);
    list->insertItem(front, 0);
    ASSERT_EQ(list->getItemCount(), 4);
    EXPECT_EQ(list->getItem(0), front);
    EXPECT_EQ(list->getItem(1)->getTag(), 0);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 650);
    list->removeLastItem();
    list->removeItem(0);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 0);
    // An item removed by other means leaves the list too.
    list->getItem(0)->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 1);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 0);
}

TEST_F(WidgetsTest, VerticalListStacksFromTheTopAndScrollsToTheBottom) {
    ListView* list = ListView::create();
    list->setContentSize(Size(650, 150));
    layer_->addChild(list);
    for (int i = 0; i < 6; ++i) {
        Widget* line = Widget::create();
        line->setContentSize(Size(650, 37.5f));
        list->pushBackItem(line);
    }
    EXPECT_EQ(list->getInnerContainerSize(), Size(650, 225));
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 187.5f);
    EXPECT_FLOAT_EQ(list->getItem(5)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -75);  // the top is in view
    list->scrollToBottom(1.0f, true);
    host().advance(1.0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    // Zero percent is the top, so a negative percent stops there.
    list->scrollToPercentVertical(-50, 0, false);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -75);
}

// The inner width exceeds the view by 1000 - 568 = 432, which is 100 percent. So 50 gives -216,
// 109.2 would give about -472 and is held at -432, and -10 is held at 0.
TEST_F(WidgetsTest, ScrollViewPercentIsClampedByItsLimits) {
    ScrollView* strip = ScrollView::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setContentSize(Size(568, 100));
    strip->setInnerContainerSize(Size(1000, 100));
    layer_->addChild(strip);
    strip->scrollToPercentHorizontal(50, 0, false);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -216);
    strip->scrollToPercentHorizontal(109.2f, 1.0f, true);
    host().advance(1.0);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -432);
    strip->scrollToPercentHorizontal(-10, 0, false);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 0);
}

// The view covers x 100 to 300 and the buttons start at 100, 200 and 300. A tap at 350 is inside
// the third button but outside the view, so the layer gets it; 250 hits the second, tag 11.
TEST_F(WidgetsTest, ButtonsScrolledOutOfAClippingListAreNotHit) {
    ListView* list = ListView::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize(Size(200, 50));
    list->setPosition(100, 100);
    layer_->addChild(list, 2);
    for (int i = 0; i < 3; ++i) {
        Button* b = Button::create("b_normal.png", "b_pressed.png");
        b->setTag(10 + i);
        b->addTouchEventListener(recorder());
        list->pushBackItem(b);
    }
    host().tap(350, 125);  // where the third button lies, outside the view
    EXPECT_EQ(events_, "layer ");
    events_.clear();
    host().tap(250, 125);
    EXPECT_EQ(events_, "11:began 11:ended ");
}

TEST_F(WidgetsTest, AListDrawsItsItemsOnlyInsideItsView) {
    ListView* list = ListView::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize(Size(150, 50));
    list->setPosition(100, 100);
    layer_->addChild(list, 2);
    for (int i = 0; i < 2; ++i) list->pushBackItem(Button::create("b_normal.png"));
    // The 768 x 1024 test screen: one unit is one pixel, y from the top.
    auto at = [this](int x, int y) { return host().pixelAt(x, 1024 - y) & 0xFFFFFF; };
    EXPECT_EQ(at(110, 125), 0x00FF00u);
    EXPECT_EQ(at(240, 125), 0x00FF00u);
    EXPECT_EQ(at(260, 125), 0x000000u);  // the second button goes on past the view's right edge
    // Bringing the second button to the view's left edge needs -100, but the limit is 150 - 200 =
    // -50. The buttons then cover 50 to 150 and 150 to 250, so x 240 is still green and 260 stays
    // black.
    list->scrollToItem(1, Vec2(0, 0), Vec2(0, 0), 0);
    EXPECT_EQ(at(260, 125), 0x000000u);
    EXPECT_EQ(at(240, 125), 0x00FF00u);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x,
                    -50);  // clamped: the end of the last item at the view's end
}

// The press lands on the second button (100 to 200), which gets its began. Once the drag belongs
// to the list the button is told cancelled, so a scroll never ends as a tap.
TEST_F(WidgetsTest, DraggingAListTakesTheTouchFromTheButtonUnderTheFinger) {
    ListView* list = ListView::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize(Size(200, 50));
    layer_->addChild(list, 2);
    for (int i = 0; i < 3; ++i) {
        Button* b = Button::create("b_normal.png");
        b->setTag(10 + i);
        b->addTouchEventListener(recorder());
        list->pushBackItem(b);
    }
    host().down(150, 25);
    host().move(120, 25);
    host().move(90, 25);
    host().up(90, 25);
    EXPECT_EQ(events_, "11:began 11:cancelled ");
    // The whole way from 150 to 90 counts, including the part before the list took the touch. It
    // is read before another frame runs.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -60);
}

}  // namespace

// The wheel scrolls the scroll view under the pointer, topmost first, within its limits; outside
// every view it does nothing.
TEST_F(WidgetsTest, TheWheelScrollsTheViewUnderThePointer) {
    ListView* list = ListView::create();
    list->setContentSize(Size(650, 150));
    layer_->addChild(list);
    for (int i = 0; i < 6; ++i) {
        Widget* line = Widget::create();
        line->setContentSize(Size(650, 37.5f));
        list->pushBackItem(line);
    }
    ScrollView* strip = ScrollView::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setContentSize(Size(568, 100));
    strip->setInnerContainerSize(Size(1000, 100));
    strip->setPosition(0, 400);
    layer_->addChild(strip);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -75);  // the top in view
    // One wheel step moves the content 60 units: -75 + 60 = -15. Five more steps would go far past
    // 0 and are held there.
    EXPECT_TRUE(runtime().wheel(Vec2(100, 100), 0, -1));        // rolled down: further down
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -15);
    runtime().wheel(Vec2(100, 100), 0, -5);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);  // the bottom, no further
    runtime().wheel(Vec2(100, 100), 0, 10);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -75);
    EXPECT_TRUE(runtime().wheel(Vec2(100, 450), 0, -2));  // the strip: rolled down goes right
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -120);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -75);
    // Right of the list, which ends at x 650, and below the strip, which starts at y 400. False
    // says that no view took the wheel.
    EXPECT_FALSE(runtime().wheel(Vec2(700, 300), 0, 1));
    strip->setWheelEnabled(false);
    // With its wheel switched off the strip no longer answers, and no other view lies under this
    // point.
    EXPECT_FALSE(runtime().wheel(Vec2(100, 450), 0, -2));
}

namespace {

// Ten lines of 40 in a view of 100: which lines stand within the view or `margin` outside it,
// wherever the list is scrolled; a horizontal list of pages the same way across.
TEST_F(WidgetsTest, AListFindsTheItemsInViewWhereverItIsScrolled) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 100));
    layer_->addChild(list);
    for (int i = 0; i < 10; ++i) {
        Widget* line = Widget::create();
        line->setContentSize(Size(300, 40));
        list->pushBackItem(line);
    }
    struct Case {
        float percent, margin;
        int first, last;
    };
    const Case cases[] = {
        {0, 0, 0, 2},      // the top: 0..100 of 400 shows lines 0, 1 and half of 2
        {0, 20, 0, 2},     // 120 down reaches line 2's end exactly: line 3 begins there
        {0, 21, 0, 3},     // a unit further: line 3 too
        {100, 0, 7, 9},    // the bottom
        {100, 40, 6, 9},   // a line of margin above
        {50, 0, 3, 6},     // 150..250 down: lines 3 (120..160) to 6 (240..280)
        {50, 1000, 0, 9},  // a margin wider than the list
    };
    for (const Case& c : cases) {
        list->scrollToPercentVertical(c.percent, 0, false);
        std::pair<int, int> shown = list->itemsInView(c.margin);
        EXPECT_EQ(shown.first, c.first) << c.percent << "% margin " << c.margin;
        EXPECT_EQ(shown.second, c.last) << c.percent << "% margin " << c.margin;
    }
    ListView* pages = pager(layer_);
    pages->scrollToItem(1, Vec2(0, 0), Vec2(0, 0), 0);
    EXPECT_EQ(pages->itemsInView(0), (std::pair<int, int>(1, 1)));
    EXPECT_EQ(pages->itemsInView(1), (std::pair<int, int>(0, 2)));
    ListView* empty = ListView::create();
    empty->setContentSize(Size(100, 100));
    layer_->addChild(empty);
    EXPECT_EQ(empty->itemsInView(50), (std::pair<int, int>(0, -1)));
}

// The listener hears of every move of the content: each step of a scroll over time, a jump, a
// drag, the wheel and the content growing; and the positions it reads are the ones in force.
TEST_F(WidgetsTest, AScrollViewTellsOfEveryMoveOfItsContent) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 100));
    layer_->addChild(list);
    std::vector<float> heard;
    list->setScrolledListener(
        [&heard, list] { heard.push_back(list->getInnerContainerPosition().y); });
    auto line = [] {
        Widget* w = Widget::create();
        w->setContentSize(Size(300, 40));
        return w;
    };
    for (int i = 0; i < 10; ++i) list->pushBackItem(line());
    EXPECT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), -300);  // the top in view

    heard.clear();
    list->scrollToBottom(0.5f, true);
    host().advanceFrames(30);
    EXPECT_GE(heard.size(), 29u);
    EXPECT_FLOAT_EQ(heard.back(), 0);
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i], heard[i - 1]);

    heard.clear();
    list->scrollToTop(0, false);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard.back(), -300);

    heard.clear();
    host().down(150, 50);
    host().move(150, 80);
    host().move(150, 110);
    host().up(150, 110);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), -240);

    heard.clear();
    runtime().wheel(Vec2(150, 50), 0, -1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard.back(), -180);

    heard.clear();
    list->pushBackItem(line());
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), list->getInnerContainerPosition().y);
}

}  // namespace

namespace {

// Rows more than a view's length outside a list are marked out of view (the painter and the
// touch walk pass over them); scrolled back, they are in view and take taps again. The marks
// follow every scroll and layout, and a list filled while held marks its rows once released.
TEST_F(WidgetsTest, RowsFarOutsideAListAreMarkedOutOfViewAsItScrolls) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 100));
    layer_->addChild(list, 2);
    list->holdLayout();
    for (int i = 0; i < 40; ++i) {
        Button* b = Button::create("b_normal.png");  // 100 x 50
        b->setTag(100 + i);
        b->addTouchEventListener(recorder());
        list->pushBackItem(b);
    }
    list->releaseLayout();
    auto outOfView = [list] {
        std::string marks;
        for (Widget* item : list->getItems()) marks += item->isOutOfView() ? "-" : "+";
        return marks;
    };
    // The top: rows 0 and 1 show, 2 to 3 are within a view's length below.
    EXPECT_EQ(outOfView(), std::string(4, '+') + std::string(36, '-'));
    list->scrollToBottom(0.5f, true);
    host().advanceFrames(30);
    EXPECT_EQ(outOfView(), std::string(36, '-') + std::string(4, '+'));
    host().tap(150, 25);  // the rows stand centred in the list
    EXPECT_EQ(events_, "139:began 139:ended ");
    list->scrollToPercentVertical(50, 0, false);  // rows 19 and 20 in view
    EXPECT_EQ(outOfView(), std::string(17, '-') + std::string(6, '+') + std::string(17, '-'));
    list->removeItem(0);  // laid out again: every row one up
    EXPECT_EQ(list->itemsInView(100), (std::pair<int, int>(17, 22)));
    EXPECT_EQ(outOfView(), std::string(17, '-') + std::string(6, '+') + std::string(16, '-'));
    list->scrollToTop(0, false);
    EXPECT_EQ(outOfView(), std::string(4, '+') + std::string(35, '-'));
}

// A recycling list of a thousand items builds rows for the items in view and one on either side,
// and hands the rows that leave to the items that come, through a scroll, a tap, a change of the
// count, a refresh and a held fill: every row shows its own item, every emptied row was filled.
TEST_F(WidgetsTest, ARecyclingListBuildsRowsForWhatIsNearTheViewAndReusesThem) {
    RecyclingListView* list = RecyclingListView::create();
    list->setContentSize(Size(300, 100));
    list->setItemHeight(50);
    list->setMarginItems(1);
    int filled = 0, emptied = 0;
    list->setRowFiller([&](Widget* row, int index) {
        ++filled;
        EXPECT_TRUE(row->getChildren().empty()) << "item " << index;
        Button* b = Button::create("b_normal.png");  // 100 x 50
        b->setAnchorPoint(Vec2(0, 0));
        b->setTag(1000 + index);
        b->addTouchEventListener(recorder());
        row->addChild(b);
    });
    list->setRowEmptier([&](Widget* row, int index) {
        ++emptied;
        ASSERT_EQ(row->getChildren().size(), 1u);
        EXPECT_EQ(row->getChildren()[0]->getTag(), 1000 + index);
    });
    layer_->addChild(list, 2);
    list->setItemCount(1000);
    // Each row of the items near the view shows its own item, where that item stands.
    auto expectRows = [list](const std::string& when) {
        std::pair<int, int> built = list->itemsBuilt();
        std::pair<int, int> shown = list->itemsInView(0);
        EXPECT_LE(built.first, shown.first) << when;
        EXPECT_GE(built.second, shown.second) << when;
        EXPECT_LE(list->getRowWidgetCount(), 5) << when;
        for (int index = built.first; index <= built.second; ++index) {
            Widget* row = list->getItem(index);
            ASSERT_NE(row, nullptr) << when;
            ASSERT_EQ(row->getChildren().size(), 1u) << when;
            EXPECT_EQ(row->getChildren()[0]->getTag(), 1000 + index) << when;
            float top = list->getInnerContainerSize().height - 50.0f * static_cast<float>(index);
            EXPECT_FLOAT_EQ(row->getPositionY() + 50, top) << when << " item " << index;
        }
    };
    EXPECT_EQ(list->itemsBuilt(), (std::pair<int, int>(0, 2)));
    expectRows("at the top");
    EXPECT_EQ(list->getItem(500), nullptr);

    list->scrollToBottom(0.5f, true);
    for (int frame = 0; frame < 30; ++frame) {
        host().advanceFrames(1);
        expectRows("frame " + std::to_string(frame));
    }
    EXPECT_EQ(list->itemsBuilt(), (std::pair<int, int>(997, 999)));
    host().tap(50, 25);  // the lowest row: the last item
    EXPECT_EQ(events_, "1999:began 1999:ended ");
    EXPECT_EQ(filled - emptied, 3);

    // Half the items gone from the end: the view stays within the content, at its new bottom.
    list->setItemCount(500);
    EXPECT_EQ(list->itemsBuilt(), (std::pair<int, int>(497, 499)));
    expectRows("after the count fell");
    list->scrollToItem(250, Vec2(0, 1), Vec2(0, 1), 0);  // item 250 at the view's top
    EXPECT_EQ(list->itemsBuilt(), (std::pair<int, int>(249, 252)));
    expectRows("at item 250");
    int before = filled;
    list->refreshItem(251);
    list->refreshItem(600);  // no such item: nothing
    EXPECT_EQ(filled, before + 1);
    expectRows("after a refresh");

    // Filled while held: nothing is built until released.
    list->holdLayout();
    before = filled;
    for (int count = 501; count <= 2000; ++count) list->setItemCount(count);
    EXPECT_EQ(filled, before);
    list->releaseLayout();
    expectRows("released");
    EXPECT_EQ(filled - emptied, list->itemsBuilt().second - list->itemsBuilt().first + 1);
}

// A drag across a vertical list inside a horizontal one moves the outer list and tells it where
// the finger went when it lifts; the button it began on is cancelled. A drag along the inner list
// stays with it, and the outer list hears of no drag.
TEST_F(WidgetsTest, ADragAcrossAListGoesToTheScrollingViewAroundIt) {
    ListView* pages = ListView::create();
    pages->setDirection(ScrollDirection::Horizontal);
    pages->setContentSize(Size(300, 200));
    std::vector<Vec2> ended;
    pages->setDragEndedListener([&ended](Vec2 moved) { ended.push_back(moved); });
    layer_->addChild(pages, 2);
    ListView* lines = ListView::create();
    lines->setContentSize(Size(300, 200));
    for (int i = 0; i < 10; ++i) {
        Button* b = Button::create("b_normal.png");  // 100 x 50
        b->setTag(10 + i);
        b->addTouchEventListener(recorder());
        lines->pushBackItem(b);
    }
    pages->pushBackItem(lines);
    Widget* second = Widget::create();
    second->setContentSize(Size(300, 200));
    pages->pushBackItem(second);

    auto drag = [this](Vec2 from, Vec2 by) {
        host().down(from.x, from.y);
        for (int i = 1; i <= 4; ++i)
            host().move(from.x + by.x * static_cast<float>(i) / 4,
                        from.y + by.y * static_cast<float>(i) / 4);
        host().up(from.x + by.x, from.y + by.y);
    };
    drag(Vec2(150, 175), Vec2(-120, 0));  // on the top button, to the left
    EXPECT_EQ(events_, "10:began 10:cancelled ");
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -120, 0.5);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].x, -120, 0.5);

    events_.clear();
    float linesY = lines->getInnerContainerPosition().y;
    drag(Vec2(30, 175), Vec2(0, 60));  // along the lines (moved left): they scroll, not the pages
    EXPECT_EQ(events_, "10:began 10:cancelled ");
    EXPECT_NEAR(lines->getInnerContainerPosition().y, linesY + 60, 0.5);
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -120, 0.5);
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
