/*
 * Checks the node tree: drawing order, lookup, lifetime, transforms and what happens to actions
 * when a node leaves the tree. A created node starts with one reference held by a pool that lets
 * go after the next frame, and a parent holds one more for each child. Tests that use nodes beyond
 * a frame therefore retain them and release them at the end, while the others finish by advancing
 * one frame so that the pool frees their nodes.
 */
#include <cmath>

#include "engine/actions.h"
#include "engine/scene.h"
#include "test_support.h"

using namespace engine;
using enginetest::Probe;

class NodeTreeTest : public enginetest::EngineTest {};

TEST_F(NodeTreeTest, ChildrenAreOrderedByZWithTiesInInsertionOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, "a");
    parent->addChild(b, 0, "b");
    parent->addChild(c, 1, "c");
    parent->addChild(d, -1, "d");
    std::string order;
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "dbac");
    // Among equal z the order of arrival decides, also after a change of z.
    c->setLocalZOrder(0);
    // a gets z 0 after c does, yet it sorts before b and c: ties go by when a node was added, not
    // by when its z changed.
    a->setLocalZOrder(0);
    order.clear();
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "dabc");
    // A child added again comes last among its equals.
    parent->addChild(a, 0);
    order.clear();
    for (Node* n : parent->getChildren()) order += n->getName();
    // The string still shows an "a", so adding a node again without a name keeps the one it had.
    EXPECT_EQ(order, "dbca");
    host().advanceFrames(1);
}

TEST_F(NodeTreeTest, LookupByTagAndNameAndRemoval) {
    Node* parent = Node::create();
    // Keeps the parent alive past the frame advanced below, where the pool drops its reference.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child, 0, 28);
    child->setName("replay");
    Node* grandChild = Node::create();
    child->addChild(grandChild, 0, "deep");
    EXPECT_EQ(parent->getChildByTag(28), child);
    EXPECT_EQ(parent->getChildByName("replay"), child);
    // getChildByName looks at direct children only, while findByName also descends to
    // grandchildren.
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->findByName("deep"), grandChild);
    EXPECT_EQ(child->getParent(), parent);
    // From here only the pool holds child, so its pointer must not be used after the next frame.
    child->removeFromParent();
    EXPECT_EQ(parent->getChildByTag(28), nullptr);
    host().advanceFrames(1);
    parent->release();
}

TEST_F(NodeTreeTest, AutoreleasedNodeIsDestroyedAfterTheFrameUnlessRetained) {
    bool loose = false, held = false, child = false;
    // Each probe sets the flag it was given when it is destroyed.
    Probe::make(&loose);
    Probe* kept = Probe::make(&held);
    kept->retain();
    Probe* inTree = Probe::make(&child);
    kept->addChild(inTree);
    EXPECT_FALSE(loose);
    host().advanceFrames(1);
    EXPECT_TRUE(loose);
    EXPECT_FALSE(held);
    EXPECT_FALSE(child);
    // The pool's reference and the retained one made two; the frame took the pool's away.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    // Dropping the last reference destroys kept at once, without waiting for a frame, and its
    // child goes with it.
    EXPECT_TRUE(held);
    EXPECT_TRUE(child);
}

TEST_F(NodeTreeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // Every box starts from a 40 by 20 node at (100, 200). In the third case the scale makes it 80
    // by 10, and the centre anchor moves the corner back by 40 and 5 to (60, 195). In the fourth
    // the quarter turn swaps the sides, so the corner lies 10 and 20 back, at (90, 180).
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, Rect(100, 200, 40, 20)},
        {{0.5f, 0.5f}, 1, 1, 0, Rect(80, 190, 40, 20)},
        {{0.5f, 0.5f}, 2, 0.5f, 0, Rect(60, 195, 80, 10)},
        {{0.5f, 0.5f}, 1, 1, 90, Rect(90, 180, 20, 40)},
        {{0, 0}, 1, 1, 90, Rect(100, 160, 20, 40)},  // clockwise: the width now points down
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        Rect r = n->getBoundingBox();
        EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-3) << c.rotation;
        EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-3) << c.rotation;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
    }
    host().advanceFrames(1);
}

TEST_F(NodeTreeTest, WorldCoordinatesThroughNestedNodes) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 5);
    outer->addChild(inner);
    // The inner position is added before the outer scale applies: (10 + 1) * 2 + 100 = 122 and (5
    // + 1) * 2 + 100 = 112.
    Vec2 w = inner->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(w.x, 122, 1e-4);
    EXPECT_NEAR(w.y, 112, 1e-4);
    Vec2 back = inner->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    host().advanceFrames(1);
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupKeepsActionsAndWithCleanupStopsThem) {
    Scene* scene = Scene::create();
    host().runScene(scene);
    Node* keep = Node::create();
    Node* drop = Node::create();
    // Without these references the nodes would be destroyed once they are off the tree and the
    // pool has let go.
    keep->retain();
    drop->retain();
    scene->addChild(keep);
    scene->addChild(drop);
    keep->runAction(act::moveTo(1, Vec2(60, 0)));
    drop->runAction(act::moveTo(1, Vec2(60, 0)));
    // Half of the one-second move at 60 frames a second, which leaves both nodes at x = 30.
    host().advanceFrames(30);
    keep->removeFromParent(false);
    drop->removeFromParent(true);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 1);
    EXPECT_EQ(drop->getNumberOfRunningActions(), 0);
    // Off the tree nothing runs; back in, the kept action goes on from where it was.
    host().advanceFrames(10);
    EXPECT_NEAR(keep->getPositionX(), 30, 1e-3);
    scene->addChild(keep);
    host().advanceFrames(30);
    EXPECT_NEAR(keep->getPositionX(), 60, 1e-3);
    // drop was never added back and its action is gone, so it stays where it was removed.
    EXPECT_NEAR(drop->getPositionX(), 30, 1e-3);
    keep->release();
    drop->release();
}

TEST_F(NodeTreeTest, MovingAChildToAnotherParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    // Adding a child that already has a parent moves it: a loses both its entry and its reference.
    b->addChild(c, 3);
    EXPECT_EQ(a->getChildrenCount(), 0);
    EXPECT_EQ(c->getParent(), b);
    EXPECT_EQ(c->getLocalZOrder(), 3);
    EXPECT_EQ(c->referenceCount(), 2);  // the pool's and b's
    host().advanceFrames(1);
}

// Once the pool has let go, its parent alone holds a node; added again, to the same parent or
// another, it lives on and comes last among its equals.
TEST_F(NodeTreeTest, ANodeHeldOnlyByItsParentCanBeAddedAgain) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // Only the parents are retained; after the frame c and d live by their parent's reference
    // alone.
    for (Node* n : {a, b}) n->retain();
    a->addChild(c, 0, "c");
    a->addChild(d, 0, "d");
    host().advanceFrames(1);
    ASSERT_EQ(c->referenceCount(), 1);
    // With a single reference left, letting go of c before taking it again would destroy it in the
    // middle of the call.
    a->addChild(c, 0);
    EXPECT_EQ(c->referenceCount(), 1);
    EXPECT_EQ(a->getChildren().back(), c);
    b->addChild(c, 2);
    EXPECT_EQ(c->referenceCount(), 1);
    EXPECT_EQ(c->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 1);
    // Frees a together with d; c now belongs to b and goes with the release below.
    a->release();
    b->release();
}
