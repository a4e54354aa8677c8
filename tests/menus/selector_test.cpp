/*
 * Checks that a selector calls a member function on its target with itself as the argument, and
 * does nothing when either part is null.
 */
#include "menus/selector.h"

#include <gtest/gtest.h>

namespace {

class Target : public engine::Counted {
  public:
    void hook(engine::Counted* sender) {
        ++calls;
        lastSender = sender;
    }
    // Counts apart from hook, so a test can see which function ran as well as on which target.
    void other(engine::Counted*) { ++otherCalls; }
    int calls = 0;
    int otherCalls = 0;
    engine::Counted* lastSender = nullptr;
};

TEST(Selector, CallsTheFunctionOnTheTargetWithItselfAsSender) {
    Target target;
    Selector* selector = Selector::createSelector(&target, &Target::hook);
    selector->excuteCallbackFunc();
    selector->excuteCallbackFunc();
    EXPECT_EQ(target.calls, 2);
    EXPECT_EQ(target.lastSender, selector);
    // Two calls leave the count at 1: passing itself as sender takes no lasting reference.
    EXPECT_EQ(selector->referenceCount(), 1);
    selector->release();
}

TEST(Selector, WithoutTargetOrFunctionDoesNothing) {
    Target target;
    // The type is spelled out because it cannot be deduced from nullptr.
    Selector* noTarget = Selector::createSelector<Target>(nullptr, &Target::hook);
    noTarget->excuteCallbackFunc();
    Selector* noFunction = Selector::createSelector<Target>(&target, nullptr);
    noFunction->excuteCallbackFunc();
    EXPECT_EQ(target.calls, 0);
    noTarget->release();
    noFunction->release();
}

TEST(Selector, SetCallbackFuncReplacesBoth) {
    Target first, second;
    Selector* selector = Selector::createSelector(&first, &Target::hook);
    selector->setCallbackFunc(&second, &Target::other);
    selector->excuteCallbackFunc();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.otherCalls, 1);
    selector->release();
}

}  // namespace
