/*
 * Checks the engine's actions and timers against exact frame counts and positions, with a host
 * whose clock moves only when a test advances it. The fixture runs a scene holding one node; a
 * test gives that node, or one it adds, an action or a timer, then steps by frames or by seconds.
 * The arithmetic rests on 60 frames a second, so one second is 60 frames. After each step the
 * tests read node state, captured counters or the number of running actions, which shows both when
 * something ran and that it ended.
 */
#include "engine/actions.h"

#include <cmath>

#include "engine/easing.h"
#include "engine/scene.h"
#include "test_support.h"

using namespace engine;
using enginetest::Probe;

class ActionsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        host().runScene(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    // Plain pointers that the fixture never deletes: the scene goes to the host, the node to the
    // scene.
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionsTest, MoveEndsOnTheFrameItsDurationIsReached) {
    // 90 units at 0.005 s per unit: 0.45 s, 27 frames.
    node_->runAction(act::moveTo(0.45f, Vec2(90, 0)));
    // 26 frames are 0.433 s of 0.45 s, so the node stands at 90 x 26 / 27 = 86.67, one step short.
    host().advanceFrames(26);
    EXPECT_LT(node_->getPositionX(), 90);
    EXPECT_NEAR(node_->getPositionX(), 90.0f * 26 / 27, 1e-2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
    host().advanceFrames(1);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 90);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, DelayedCallRunsOnTheFirstFrameAtOrAfterItsTime) {
    int calls = 0;
    // 0.8 x 0.45 s = 0.36 s = 21.6 frames: frame 22.
    node_->runAction(act::sequence({act::delay(0.36f), act::call([&] { ++calls; })}));
    // 21 frames are 0.35 s, just short of the delay; the 22nd brings 0.367 s.
    host().advanceFrames(21);
    EXPECT_EQ(calls, 0);
    host().advanceFrames(1);
    EXPECT_EQ(calls, 1);
    host().advanceFrames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, SequenceRunsPartsInOrder) {
    std::string log;
    node_->runAction(act::sequence({act::call([&] { log += "a"; }), act::delay(0.5f),
                                    act::call([&] { log += "b"; }), act::moveBy(0.5f, Vec2(10, 0)),
                                    act::call([&] { log += "c"; })}));
    // The leading call takes no time, so the first frame logs it while the delay is only starting.
    host().advanceFrames(1);
    EXPECT_EQ(log, "a");
    host().advance(0.5);
    EXPECT_EQ(log, "ab");
    host().advance(0.5);
    EXPECT_EQ(log, "abc");
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
}

TEST_F(ActionsTest, SwingRepeatedForeverReturnsToRestEveryCycle) {
    // -20, +20, +20, -20 degrees, 0.1 s each: back at rest every 0.4 s.
    auto* left = act::rotateBy(0.1f, -20);
    // These two serve as patterns: the sequence gets four clones, so no action object stands in it
    // twice.
    auto* right = act::rotateBy(0.1f, 20);
    Action* swing =
        act::forever(act::sequence({left->clone(), right->clone(), right->clone(), left->clone()}));
    swing->setTag(100);
    node_->setRotation(-180);
    node_->runAction(swing);
    // Six frames are the first 0.1 s swing: -180 - 20 = -200. Eighteen more complete the cycle:
    // -200 + 20 + 20 - 20 = -180.
    host().advanceFrames(6);
    EXPECT_NEAR(node_->getRotation(), -200, 1e-3);
    host().advanceFrames(18);
    EXPECT_NEAR(node_->getRotation(), -180, 1e-3);
    // Ten more cycles; the wider tolerance below allows for rounding that adds up over them.
    host().advance(4.0);
    EXPECT_NEAR(node_->getRotation(), -180, 1e-2);
    EXPECT_NE(node_->getActionByTag(100), nullptr);
    node_->stopActionByTag(100);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, AnActionGivenToTwoNodesRunsOnEach) {
    Node* other = Node::create();
    scene_->addChild(other);
    TimedAction* slide = act::moveBy(0.5f, Vec2(10, 0));
    slide->setTag(4);
    node_->runAction(slide);
    // The second node gets a separate object that keeps the tag, so each node has its own
    // progress.
    Action* second = other->runAction(slide);
    EXPECT_NE(second, slide);
    EXPECT_EQ(second->getTag(), 4);
    host().advance(1);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
}

TEST_F(ActionsTest, RepeatRunsTheGivenNumberOfTimes) {
    int calls = 0;
    node_->runAction(
        act::repeat(act::sequence({act::delay(1.0f), act::call([&] { ++calls; })}), 4));
    host().advance(3.5);
    EXPECT_EQ(calls, 3);
    // Time enough for ten more rounds, yet the count stops at the fourth.
    host().advance(10);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, JumpInPlaceEndsWhereItStarted) {
    node_->setPosition(100, 50);
    node_->runAction(act::jumpBy(1.0f, Vec2(0, 0), 45, 2));
    // Two jumps in one second take 30 frames each, so frame 15 is a peak: 50 + 45 = 95.
    host().advanceFrames(15);  // the top of the first jump
    EXPECT_NEAR(node_->getPositionY(), 95, 1e-2);
    host().advanceFrames(45);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 50);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Easing e : {Easing::Linear, Easing::QuadIn, Easing::QuadOut, Easing::QuadInOut,
                     Easing::CubicIn, Easing::CubicOut, Easing::CubicInOut, Easing::SineIn,
                     Easing::SineOut, Easing::SineInOut, Easing::BackOut}) {
        EXPECT_FLOAT_EQ(applyEasing(e, 0), 0);
        EXPECT_FLOAT_EQ(applyEasing(e, 1), 1);
        // Progress outside 0 to 1 is held to the nearer end.
        EXPECT_FLOAT_EQ(applyEasing(e, -0.5f), 0);
        EXPECT_FLOAT_EQ(applyEasing(e, 1.5f), 1);
    }
    EXPECT_GT(applyEasing(Easing::QuadOut, 0.5f), 0.5f);  // slows down at the end
}

TEST_F(ActionsTest, EasedMoveReachesItsTarget) {
    node_->runAction(act::ease(act::moveTo(1.0f, Vec2(100, 0)), Easing::CubicOut));
    // Half the time is gone, and a curve that slows towards its end has covered more than half the
    // way.
    host().advanceFrames(30);
    EXPECT_GT(node_->getPositionX(), 50);
    host().advanceFrames(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
}

TEST_F(ActionsTest, ActionsAndTimersEndWithTheirNode) {
    int calls = 0, ticks = 0;
    bool destroyed = false;
    Probe* p = Probe::make(&destroyed);
    scene_->addChild(p);
    p->runAction(act::sequence({act::delay(0.5f), act::call([&] { ++calls; })}));
    p->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    // 0.05 s: neither the 0.1 s timer nor the 0.5 s delay is due yet, so both counters must stay
    // at zero for good.
    host().advanceFrames(3);
    p->removeFromParent();
    // Destruction is checked a frame after the removal, so the test also holds if the release
    // waits for the frame's end.
    host().advanceFrames(1);
    EXPECT_TRUE(destroyed);
    host().advance(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 0);
}

TEST_F(ActionsTest, StopAllFromInsideAnActionIsSafe) {
    int after = 0;
    // The sequence stops itself in the middle of its own step, with another action running beside
    // it; its last call must not follow.
    node_->runAction(act::sequence({act::delay(0.1f), act::call([&] { node_->stopAllActions(); }),
                                    act::call([&] { ++after; })}));
    node_->runAction(act::moveTo(1, Vec2(10, 10)));
    host().advance(1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatingTimerFiresEveryIntervalUntilUnscheduled) {
    int ticks = 0;
    node_->schedule([&](float) { ++ticks; }, 1.0f, "clock");
    // A timer first fires after a full interval, not when it is scheduled.
    host().advanceFrames(59);
    EXPECT_EQ(ticks, 0);
    host().advanceFrames(1);
    EXPECT_EQ(ticks, 1);
    host().advance(9);
    EXPECT_EQ(ticks, 10);
    node_->unscheduleAllCallbacks();
    host().advance(5);
    EXPECT_EQ(ticks, 10);
}

// Counts its own ticks, so that a timer can be given as an object and a member function.
struct Clock : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
};

TEST_F(ActionsTest, MemberFunctionTimersAndCalls) {
    Clock* c = createNode<Clock>();
    scene_->addChild(c);
    c->schedule(c, &Clock::tick, 0.5f);
    c->schedule(c, &Clock::tick, 0.5f);  // the same method again: still one timer
    // Four half-second intervals; a second timer would have made it eight ticks.
    host().advance(2);
    EXPECT_EQ(c->ticks, 4);
    c->unschedule(c, &Clock::tick);
    host().advance(2);
    EXPECT_EQ(c->ticks, 4);
}

TEST_F(ActionsTest, NothingRunsWhileTheFrameLoopIsStopped) {
    int ticks = 0;
    node_->schedule([&](float) { ++ticks; }, 1.0f, "clock");
    runtime().stopFrameLoop();
    host().advance(5);
    EXPECT_EQ(ticks, 0);
    runtime().startFrameLoop();
    // The five stopped seconds are not made up for: one tick after one more second, not six.
    host().advance(1);
    EXPECT_EQ(ticks, 1);
}

// What a host may sleep through: nothing while anything animates; until the next timer
// otherwise, counted from where that timer stands; for ever with no timer or a stopped loop.
TEST_F(ActionsTest, SecondsUntilDueFollowTheActionsAndTimers) {
    // A negative answer means that nothing is due, however long the host waits.
    EXPECT_LT(runtime().secondsUntilDue(), 0);
    auto* child = Node::create();
    node_->addChild(child);
    child->schedule([](float) {}, 1.0f, "clock");
    EXPECT_NEAR(runtime().secondsUntilDue(), 1.0, 1e-6);
    host().advance(0.25);
    EXPECT_NEAR(runtime().secondsUntilDue(), 0.75, 1e-4);
    node_->runAction(act::moveBy(0.1f, Vec2(1, 0)));
    EXPECT_EQ(runtime().secondsUntilDue(), 0);
    // Outlasts the 0.1 s move, so the timer decides again: 1 - 0.25 - 0.2 = 0.55.
    host().advance(0.2);
    EXPECT_NEAR(runtime().secondsUntilDue(), 0.55, 1e-4);
    // An interval of zero means every frame, which leaves the host no time to sleep.
    node_->schedule([](float) {}, 0, "every frame");
    EXPECT_EQ(runtime().secondsUntilDue(), 0);
    node_->unschedule("every frame");
    runtime().stopFrameLoop();
    EXPECT_LT(runtime().secondsUntilDue(), 0);
    runtime().startFrameLoop();
    // The only timer left belongs to the child and goes with it.
    child->removeFromParent();
    EXPECT_LT(runtime().secondsUntilDue(), 0);
}
