// The frame's work follows what is on screen and what runs: commands wholly outside their clip
// or the screen are not recorded, and the frame walk passes over subtrees where nothing runs.
#include <vector>

#include "engine/actions.h"
#include "engine/painter.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// A backend that only counts; the painter's record is what is looked at.
struct NoDrawing : DrawingBackend {
    void clear() override {}
    void setClip(const PixelRect*) override {}
    void drawPicture(Texture&, const PixelRect&, const Rect&, const Affine&, float,
                     Color) override {}
    void fillRect(const Rect&, const Affine&, Color, float) override {}
    bool drawsOnProcessor() const override { return true; }
};

// A panel that clips its children to its content rectangle.
struct ClipPanel : Node {
    bool clipsChildren() const override { return true; }
    static ClipPanel* make(float w, float h) {
        ClipPanel* panel = createNode<ClipPanel>();
        panel->setContentSize(Size(w, h));
        return panel;
    }
};

class WhatIsWalkedTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        host().runScene(scene_);
    }
    std::size_t recorded() {
        NoDrawing backend;
        Painter painter(backend, runtime().getView());
        DisplayList list;
        painter.record(scene_, list);
        return list.size();
    }
    Scene* scene_ = nullptr;
};

// A 20 x 20 fill at (x, y), turned by `rotation`, in a clipping panel of 200 x 200 at (100, 100)
// of the 768 x 1024 screen, or on the scene itself.
TEST_F(WhatIsWalkedTest, WhatFallsWhollyOutsideItsClipOrTheScreenIsNotRecorded) {
    struct Case {
        const char* what;
        bool inPanel;
        float x, y, rotation;
        bool recorded;
    };
    const Case cases[] = {
        {"inside the panel", true, 50, 50, 0, true},
        {"across the panel's left edge", true, -10, 50, 0, true},
        {"across its top edge", true, 50, 190, 0, true},
        {"wholly left of it", true, -40, 50, 0, false},
        {"wholly right of it", true, 230, 50, 0, false},
        {"wholly above it", true, 50, 260, 0, false},
        {"wholly below it", true, 50, -400, 0, false},
        {"turned into it from outside", true, -26, 50, 45, true},
        {"turned and still outside", true, -40, 50, 45, false},
        {"on the screen", false, 700, 1000, 0, true},
        {"right of the screen", false, 800, 500, 0, false},
        {"below the screen", false, 300, -30, 0, false},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        ClipPanel* panel = ClipPanel::make(200, 200);
        panel->setPosition(100, 100);
        scene_->addChild(panel);
        ColorLayer* fill = ColorLayer::create(Color(255, 0, 0), 20, 20);
        fill->setPosition(c.x, c.y);
        fill->setRotation(c.rotation);
        (c.inPanel ? static_cast<Node*>(panel) : scene_)->addChild(fill);
        EXPECT_EQ(recorded(), c.recorded ? 1u : 0u) << c.what;
    }
}

TEST_F(WhatIsWalkedTest, ChildrenOfAPanelClippedAwayAreNotRecorded) {
    ClipPanel* outer = ClipPanel::make(100, 100);
    scene_->addChild(outer);
    ClipPanel* inner = ClipPanel::make(100, 100);
    inner->setPosition(300, 0);  // beside the outer panel: its clip is empty
    outer->addChild(inner);
    ColorLayer* fill = ColorLayer::create(Color(0, 255, 0), 400, 400);
    fill->setPosition(-350, 0);  // reaches back over the outer panel, yet the inner one clips it
    inner->addChild(fill);
    EXPECT_EQ(recorded(), 0u);
    inner->setPosition(50, 0);
    EXPECT_EQ(recorded(), 1u);
}

// Actions and timers run wherever they are in the tree, whatever was moved, stopped or started
// around them; the frame walk keeps count of them in every subtree.
TEST_F(WhatIsWalkedTest, ActionsAndTimersRunWhereverTheyMoveInTheTree) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* leaf = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    a->addChild(leaf);
    EXPECT_FALSE(scene_->hasActionsOrTimersInTree());

    leaf->runAction(act::moveBy(1.0f, Vec2(60, 0)));
    int ticks = 0;
    leaf->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    EXPECT_TRUE(scene_->hasActionsOrTimersInTree());
    EXPECT_TRUE(a->hasActionsOrTimersInTree());
    EXPECT_FALSE(b->hasActionsOrTimersInTree());

    // Moved to another parent, with its actions kept.
    Keep<Node> keep(leaf);
    leaf->removeFromParent(false);
    EXPECT_FALSE(a->hasActionsOrTimersInTree());
    EXPECT_FALSE(scene_->hasActionsOrTimersInTree());
    b->addChild(leaf);
    EXPECT_TRUE(b->hasActionsOrTimersInTree());
    host().advanceFrames(30);
    EXPECT_NEAR(leaf->getPositionX(), 30, 0.5f);
    EXPECT_EQ(ticks, 30);

    // A whole branch moved under a node that runs nothing.
    b->retain();
    b->removeFromParent(false);
    a->addChild(b);
    b->release();
    EXPECT_TRUE(a->hasActionsOrTimersInTree());
    host().advanceFrames(30);
    EXPECT_NEAR(leaf->getPositionX(), 60, 0.5f);
    EXPECT_EQ(ticks, 60);

    // The move has ended by itself; the timer still runs until it is taken off.
    EXPECT_TRUE(scene_->hasActionsOrTimersInTree());
    leaf->unschedule("tick");
    EXPECT_FALSE(scene_->hasActionsOrTimersInTree());
    EXPECT_LT(runtime().secondsUntilDue(), 0);

    // Started again on a node of its own, and a timer on the scene beside it.
    leaf->runAction(act::moveBy(0.5f, Vec2(0, 30)));
    scene_->schedule([&ticks](float) { ++ticks; }, 0.5f, "slow");
    host().advanceFrames(30);
    EXPECT_NEAR(leaf->getPositionY(), 30, 0.5f);
    EXPECT_EQ(ticks, 61);
    leaf->stopAllActions();
    scene_->unscheduleAllCallbacks();
    EXPECT_FALSE(scene_->hasActionsOrTimersInTree());
}

}  // namespace
