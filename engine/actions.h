// Actions: changes of a node over time, stepped once per frame while the node is in the running
// scene. Make them with the functions of engine::act; run them with Node::runAction; they end with
// the node.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/counted.h"
#include "engine/easing.h"
#include "engine/geometry.h"

namespace engine {

class Node;

class Action : public Counted {
  public:
    // Begins the action on a node (captures start values).
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A new, autoreleased copy that has not started.
    virtual Action* clone() const = 0;

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    Node* getTarget() const { return target_; }

    // Set by the node when it stops the action, so that a frame in progress skips it.
    bool stopped = false;

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a duration; update(t) receives the progress 0..1.
class TimedAction : public Action {
  public:
    explicit TimedAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float getDuration() const { return duration_; }
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    TimedAction* clone() const override = 0;
    // Seconds run past the end (for repeats that carry the rest over).
    double overrun() const { return elapsed_ - duration_; }

  protected:
    float duration_;
    double elapsed_ = 0;
    bool begun_ = false;
};

namespace act {

TimedAction* moveTo(float seconds, Vec2 position);
TimedAction* moveBy(float seconds, Vec2 offset);
// Degrees, clockwise.
TimedAction* rotateBy(float seconds, float degrees);
TimedAction* rotateTo(float seconds, float degrees);
// Jumps in place plus an offset; height in design units (negative jumps down).
TimedAction* jumpBy(float seconds, Vec2 offset, float height, int jumps);
TimedAction* scaleTo(float seconds, float scale);
TimedAction* fadeTo(float seconds, int opacity);
TimedAction* delay(float seconds);
// Runs once when reached.
TimedAction* call(std::function<void()> fn);
template <typename T>
TimedAction* call(T* target, void (T::*method)()) {
    return call([target, method]() { (target->*method)(); });
}
TimedAction* sequence(std::initializer_list<TimedAction*> actions);
TimedAction* sequence(const std::vector<TimedAction*>& actions);
TimedAction* repeat(TimedAction* action, int times);
Action* forever(TimedAction* action);
TimedAction* ease(TimedAction* action, Easing easing);

}  // namespace act
}  // namespace engine
