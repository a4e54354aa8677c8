/*
 * Sends touches and key presses into a running scene and compares the handler calls, in order,
 * with an expected string. Touch tests mostly build nodes with listener() and act through the
 * headless host, while the key test calls the runtime directly; their handlers append to one
 * shared log. That log shows who was asked as well as who accepted, so a changed dispatch order
 * fails a test. Parsing of key spellings is checked separately, without a scene.
 */
#include "engine/scene.h"
#include "test_support.h"

using namespace engine;
using enginetest::Probe;

class TouchTest : public enginetest::EngineTest {
  protected:
    // The base SetUp creates the host that host() dereferences, so it has to run first.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        host().runScene(scene_);
    }
    // A node with a listener that claims touches inside its box (or all) and logs phases.
    Node* listener(Node* parent, const std::string& name, int z, bool claimAll,
                   bool swallow = true) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100, 100));
        n->setPosition(50, 50);
        parent->addChild(n, z);
        TouchListener l;
        l.swallowTouches = swallow;
        // Logged before the decision, so a node that refuses the touch still shows up as "began".
        l.onBegan = [this, n, name, claimAll](Touch* t, TouchEvent*) {
            log_ += name + ":began ";
            // The bounding box is in the parent's coordinates, so the touch is converted to the
            // parent's space and not to the node's own.
            return claimAll || n->getBoundingBox().containsPoint(
                                   n->getParent()->convertToNodeSpace(t->getLocation()));
        };
        l.onEnded = [this, name](Touch*, TouchEvent*) { log_ += name + ":ended "; };
        l.onMoved = [this, name](Touch*, TouchEvent*) { log_ += name + ":moved "; };
        l.onCancelled = [this, name](Touch*, TouchEvent*) { log_ += name + ":cancelled "; };
        n->setTouchListener(l);
        return n;
    }
    Scene* scene_ = nullptr;
    std::string log_;
};

// The tap is at (60, 60) inside the layer, within both children's boxes. "high" has the larger z
// and swallows, so neither "low" nor the layer is even asked.
TEST_F(TouchTest, TopmostClaimerGetsTheTouchAndSwallowsIt) {
    Node* layer = listener(scene_, "layer", 0, true);
    listener(layer, "low", 1, false);
    listener(layer, "high", 2, false);
    host().tap(110, 110);
    EXPECT_EQ(log_, "high:began high:ended ");
}

// The tap misses the button's box. Having refused "began", the button gets no "ended".
TEST_F(TouchTest, UnclaimedTouchReachesTheLayerBelow) {
    Node* layer = listener(scene_, "layer", 0, true);
    listener(layer, "button", 1, false);
    host().tap(500, 500);
    EXPECT_EQ(log_, "button:began layer:began layer:ended ");
}

TEST_F(TouchTest, LaterSiblingWithEqualZIsAbove) {
    listener(scene_, "first", 0, true);
    listener(scene_, "second", 0, true);
    host().tap(1, 1);
    EXPECT_EQ(log_, "second:began second:ended ");
}

// Without swallowing, the touch is offered further down after being claimed, and both claimers
// then get each later phase, topmost first.
TEST_F(TouchTest, NonSwallowingClaimerLetsOthersClaimToo) {
    listener(scene_, "below", 0, true);
    listener(scene_, "above", 1, true, false);
    host().down(1, 1);
    host().move(2, 2);
    host().up(2, 2);
    EXPECT_EQ(log_, "above:began below:began above:moved below:moved above:ended below:ended ");
}

// With z 1 and claimAll, "hidden" would have swallowed the tap had it been visible.
TEST_F(TouchTest, InvisibleNodesGetNoTouches) {
    listener(scene_, "below", 0, true);
    Node* hidden = listener(scene_, "hidden", 1, true);
    hidden->setVisible(false);
    host().tap(1, 1);
    EXPECT_EQ(log_, "below:began below:ended ");
}

// The third argument tells the fingers apart. Each release reaches only the node that claimed that
// finger, so "below" ends first.
TEST_F(TouchTest, AListenerFollowsOneTouchAtATime) {
    listener(scene_, "below", 0, true);
    listener(scene_, "above", 1, true);
    host().down(1, 1, 0);
    host().down(2, 2, 1);  // a second finger: "above" is busy, so "below" is offered it
    host().up(2, 2, 1);
    host().up(1, 1, 0);
    EXPECT_EQ(log_, "above:began below:began below:ended above:ended ");
}

TEST_F(TouchTest, CancelGoesToTheClaimer) {
    listener(scene_, "only", 0, true);
    host().down(1, 1);
    host().cancel(1, 1);
    host().up(1, 1);  // nothing is down any more
    EXPECT_EQ(log_, "only:began only:cancelled ");
}

// The handler belongs to a node of the scene being replaced, so that node has to outlive the call;
// the frame advanced after the tap is what lets it go.
TEST_F(TouchTest, ReplacingTheSceneFromAHandlerIsSafe) {
    bool destroyed = false;
    Probe* p = Probe::make(&destroyed, 10, 10);
    scene_->addChild(p);
    TouchListener l;
    l.onBegan = [](Touch*, TouchEvent*) { return true; };
    l.onEnded = [&](Touch*, TouchEvent*) {
        host().runScene(Scene::create());
        EXPECT_FALSE(destroyed);  // alive until the frame ends
    };
    p->setTouchListener(l);
    host().tap(5, 5);
    host().advanceFrames(1);
    EXPECT_TRUE(destroyed);
}

// Case is ignored and aliases such as "esc" map to one name. A letter is stored in lower case with
// Shift kept as a modifier: "Ctrl+Shift+Z" gives "z" with kCtrl | kShift.
TEST(KeyPress, SpellingsAndModifiersAreRead) {
    struct Case {
        const char* text;
        const char* name;
        unsigned modifiers;
    };
    const Case good[] = {
        {"Left", "Left", 0},
        {"return", "Return", 0},
        {"ENTER", "Return", 0},
        {"esc", "Escape", 0},
        {"ctrl+z", "z", kCtrl},
        {"Ctrl+Shift+Z", "z", kCtrl | kShift},
        {"alt+F11", "F11", kAlt},
        {"7", "7", 0},
        {"h", "h", 0},
        {"meta+pagedown", "PageDown", kMeta},
    };
    for (const Case& c : good) {
        KeyPress k;
        std::string error;
        ASSERT_TRUE(parseKeyPress(c.text, k, error)) << c.text << ": " << error;
        EXPECT_EQ(k.name, c.name) << c.text;
        EXPECT_EQ(k.modifiers, c.modifiers) << c.text;
    }
    // Refused are empty text, a modifier without a key, unknown modifiers or keys, and function
    // keys outside the range, such as F0 and F13. Each refusal must also fill in the error.
    for (const char* bad : {"", "+", "ctrl+", "F0", "F13", "hyper+z", "zz", "ctrl+?"}) {
        KeyPress k;
        std::string error;
        EXPECT_FALSE(parseKeyPress(bad, k, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    KeyPress k;
    std::string error;
    // Modifiers are printed in a fixed order, whatever order they were typed in.
    ASSERT_TRUE(parseKeyPress("shift+ctrl+z", k, error));
    EXPECT_EQ(keyPressText(k), "ctrl+shift+z");
}

// Keys go to the topmost visible node with a key handler first; one that takes the press keeps
// it from the nodes below.
TEST_F(TouchTest, KeysGoTopmostFirstAndStopWhereTaken) {
    // Logs each press it is offered. Even with takes set it accepts only ctrl+z, so Left passes
    // through.
    auto keyNode = [this](const std::string& name, int z, bool takes) {
        Node* n = Node::create();
        scene_->addChild(n, z);
        KeyListener l;
        l.onKey = [this, name, takes](const KeyPress& p) {
            log_ += name + ":" + keyPressText(p) + " ";
            return takes && p.is("z", kCtrl);
        };
        n->setKeyListener(l);
        return n;
    };
    keyNode("below", 0, true);
    Node* popup = keyNode("popup", 6, false);
    KeyPress undo{"z", kCtrl}, left{"Left", 0};
    // "popup" is asked first and declines, then "below" takes ctrl+z, giving true. Nobody takes
    // Left, so the next call gives false although both nodes saw it.
    EXPECT_TRUE(runtime().keyPressed(undo));
    EXPECT_FALSE(runtime().keyPressed(left));
    EXPECT_EQ(log_, "popup:ctrl+z below:ctrl+z popup:Left below:Left ");
    log_.clear();
    popup->setVisible(false);
    runtime().keyPressed(left);
    EXPECT_EQ(log_, "below:Left ");
    log_.clear();
    // The first handler sees every press before the nodes; what it takes they never see.
    runtime().setFirstKeyHandler([this](const KeyPress& p) {
        log_ += "first:" + keyPressText(p) + " ";
        return p.is("Left");
    });
    // Left stops at the first handler. Ctrl+z passes it and goes straight to "below", as the popup
    // is still hidden.
    EXPECT_TRUE(runtime().keyPressed(left));
    EXPECT_TRUE(runtime().keyPressed(undo));
    EXPECT_EQ(log_, "first:Left first:ctrl+z below:ctrl+z ");
    // With the first handler removed, "below" would take ctrl+z again, so the false result below
    // comes from the stopped frame loop alone.
    runtime().setFirstKeyHandler({});
    log_.clear();
    runtime().stopFrameLoop();  // in the background nothing takes keys
    EXPECT_FALSE(runtime().keyPressed(undo));
    EXPECT_EQ(log_, "");
}
