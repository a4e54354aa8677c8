/*
 * Turns elapsed frame time into changes of a node. TimedAction::step adds up seconds and hands
 * update() a progress, which the simple actions interpolate between a value captured in start()
 * and their end value. Chain, Loop and Eased wrap other actions and drive them through start(),
 * update() and stop(), so a wrapped action's own clock stays at zero there; Endless calls step()
 * on its inner action instead. Wrappers retain what they wrap and release it in their destructors,
 * because the functions of act return autoreleased objects. start() must come before any update,
 * since it sets the target and the start values.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

namespace {
// Frame steps are float seconds; a duration counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-6;

// The caller does not own the result and must retain it to keep it past the autorelease, as the
// wrapping actions do in their constructors. Returning T* keeps the concrete type for the callers.
template <typename T>
T* keepAutoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

// Resets the clock as well as the target, so that one object can run many times; Loop and Endless
// restart their inner action this way.
void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    begun_ = false;
}

// With a duration of 0.5 and steps of 0.25, the first step gives t = 0.5 and the second t = 1. A
// duration of 0 gives t = 1 on the first step, without dividing.
void TimedAction::step(float dt) {
    if (!begun_) {
        begun_ = true;
    }
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_));
    // Within the margin the quotient can still lie just under 1. Invoke fires only at t >= 1, and
    // Chain and Loop finish their remaining parts only then, so the last update must carry exactly
    // 1.
    if (isDone()) t = 1.0f;
    update(t);
}

// begun_ keeps an action of no duration from counting as done before its first step, which would
// skip its only update. An action driven by update() alone stays not done; its wrapper decides
// when it ends.
bool TimedAction::isDone() const { return begun_ && elapsed_ >= duration_ - kTimeEpsilon; }

namespace {

// Moves the node in a straight line. The end point is fixed in start(), so a relative slide that
// is repeated continues from where the last pass ended. Each update writes an absolute position,
// so changes made to the position in between are overwritten.
class Slide : public TimedAction {
  public:
    Slide(float d, Vec2 v, bool relative) : TimedAction(d), value_(v), relative_(relative) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->getPosition();
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(float t) override {
        // stop() clears target_, so an update that arrives afterwards must do nothing.
        if (target_) target_->setPosition(from_ + (to_ - from_) * t);
    }
    TimedAction* clone() const override {
        return keepAutoreleased(new Slide(duration_, value_, relative_));
    }

  private:
    Vec2 value_, from_, to_;
    bool relative_;
};

// Interpolates the angle as a plain number, without wrapping at 360: an absolute turn from 350 to
// 10 goes back through 180 rather than forward by 20.
class Turn : public TimedAction {
  public:
    Turn(float d, float degrees, bool relative)
        : TimedAction(d), value_(degrees), relative_(relative) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->getRotation();
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + (to_ - from_) * t);
    }
    TimedAction* clone() const override {
        return keepAutoreleased(new Turn(duration_, value_, relative_));
    }

  private:
    float value_, from_ = 0, to_ = 0;
    bool relative_;
};

// Adds parabolic arcs to a straight move by offset_. Like a relative slide, it starts from the
// position found in start().
class Hop : public TimedAction {
  public:
    Hop(float d, Vec2 offset, float height, int jumps)
        : TimedAction(d), offset_(offset), height_(height), jumps_(jumps) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->getPosition();
    }
    void update(float t) override {
        if (!target_) return;
        // phase runs from 0 to 1 within each jump. With 2 jumps, t = 0.25 gives phase 0.5 and a
        // lift of height_ * 4 * 0.25 = height_, the top of the first arc; t = 0.5 gives phase 0,
        // back on the line.
        float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // A progress beyond 1 would otherwise begin another arc; this keeps the node on the line
        // at the end.
        if (t >= 1.0f) phase = 0;
        float lift = height_ * 4 * phase * (1 - phase);
        target_->setPosition(from_.x + offset_.x * t, from_.y + offset_.y * t + lift);
    }
    TimedAction* clone() const override {
        return keepAutoreleased(new Hop(duration_, offset_, height_, jumps_));
    }

  private:
    Vec2 offset_, from_;
    float height_;
    int jumps_;
};

// Each axis starts from its own scale and both end at to_, so a node stretched to 2 by 1 becomes
// evenly scaled by the end.
class Grow : public TimedAction {
  public:
    Grow(float d, float scale) : TimedAction(d), to_(scale) {}
    void start(Node* target) override {
        TimedAction::start(target);
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
    void update(float t) override {
        if (target_) target_->setScale(fromX_ + (to_ - fromX_) * t, fromY_ + (to_ - fromY_) * t);
    }
    TimedAction* clone() const override { return keepAutoreleased(new Grow(duration_, to_)); }

  private:
    float to_, fromX_ = 1, fromY_ = 1;
};

class Fade : public TimedAction {
  public:
    Fade(float d, int opacity) : TimedAction(d), to_(opacity) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->getOpacity();
    }
    void update(float t) override {
        if (target_) target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
    }
    TimedAction* clone() const override { return keepAutoreleased(new Fade(duration_, to_)); }

  private:
    int to_, from_ = 255;
};

// Changes nothing but takes up its duration, which delays the parts after it in a Chain.
class Pause : public TimedAction {
  public:
    explicit Pause(float d) : TimedAction(d) {}
    void update(float) override {}
    TimedAction* clone() const override { return keepAutoreleased(new Pause(duration_)); }
};

// Has no duration, so it fires on its first step or as soon as a Chain reaches it. start() clears
// done_, so a repeated Invoke calls the function once per pass.
class Invoke : public TimedAction {
  public:
    explicit Invoke(std::function<void()> fn) : TimedAction(0), fn_(std::move(fn)) {}
    void start(Node* target) override {
        TimedAction::start(target);
        done_ = false;
    }
    void update(float t) override {
        if (t >= 1.0f && !done_) {
            // Set before the call, so that an update arriving while the function runs does not
            // call it again.
            done_ = true;
            if (fn_) fn_();
        }
    }
    TimedAction* clone() const override { return keepAutoreleased(new Invoke(fn_)); }

  private:
    std::function<void()> fn_;
    bool done_ = false;
};

float totalDuration(const std::vector<TimedAction*>& parts) {
    float total = 0;
    for (auto* p : parts) total += p->getDuration();
    return total;
}

// Plays its parts one after another by converting its own progress back to seconds. next_ is the
// first unfinished part, and currentStarted_ tells whether that part has been started and so needs
// a stop. A part is started only when its turn comes, so a relative move captures the position its
// predecessor left.
class Chain : public TimedAction {
  public:
    explicit Chain(const std::vector<TimedAction*>& parts)
        : TimedAction(totalDuration(parts)), parts_(parts) {
        for (auto* p : parts_) p->retain();
    }
    ~Chain() override {
        for (auto* p : parts_) p->release();
    }
    void start(Node* target) override {
        TimedAction::start(target);
        next_ = 0;
        currentStarted_ = false;
    }
    void update(float t) override {
        Keep<Chain> self(this);  // a part may stop the chain
        // At the end the time is set a full second past the total, so that rounding in the summed
        // durations cannot leave the last part unfinished.
        double now = t >= 1.0f ? duration_ + 1.0 : static_cast<double>(t) * duration_;
        double begin = 0;
        for (std::size_t i = 0; i < next_; ++i) begin += parts_[i]->getDuration();
        // One update may pass several parts. With parts of 0.1, 0 and 0.5 seconds and now = 0.2,
        // the first two are started and finished here, and the third gets (0.2 - 0.1) / 0.5 = 0.2.
        // The test of target_ ends the loop when a part has stopped the chain.
        while (next_ < parts_.size() && target_) {
            TimedAction* part = parts_[next_];
            double end = begin + part->getDuration();
            if (!currentStarted_) {
                part->start(target_);
                currentStarted_ = true;
            }
            if (now >= end - kTimeEpsilon) {
                part->update(1.0f);
                part->stop();
                ++next_;
                currentStarted_ = false;
                begin = end;
                continue;
            }
            float local = part->getDuration() > 0
                              ? static_cast<float>((now - begin) / part->getDuration())
                              : 1.0f;
            // The time can lie just before begin when the previous part ended within the margin,
            // or further back if an easing lowers the progress. The current part then waits at 0;
            // finished parts are not reopened.
            part->update(std::max(0.0f, local));
            break;
        }
    }
    // At most one part is running, so only that one is stopped; later parts have not been started.
    void stop() override {
        if (currentStarted_ && next_ < parts_.size()) parts_[next_]->stop();
        currentStarted_ = false;
        TimedAction::stop();
    }
    // Clones the parts too, because a part holds its target and start values and cannot serve two
    // running chains.
    TimedAction* clone() const override {
        std::vector<TimedAction*> copies;
        for (auto* p : parts_) copies.push_back(p->clone());
        return keepAutoreleased(new Chain(copies));
    }

  private:
    std::vector<TimedAction*> parts_;
    std::size_t next_ = 0;
    bool currentStarted_ = false;
};

// Runs the inner action times_ times within one total duration; a negative count becomes 0, which
// does nothing. Each pass starts the inner action afresh, so relative changes add up.
class Loop : public TimedAction {
  public:
    Loop(TimedAction* inner, int times)
        : TimedAction(inner->getDuration() * static_cast<float>(std::max(times, 0))),
          inner_(inner),
          times_(std::max(times, 0)) {
        inner_->retain();
    }
    ~Loop() override { inner_->release(); }
    void start(Node* target) override {
        TimedAction::start(target);
        completed_ = 0;
        innerStarted_ = false;
    }
    void update(float t) override {
        Keep<Loop> self(this);
        double d = inner_->getDuration();
        // Counts the passes that should be complete by now. With an inner duration of 0.5 and 4
        // passes, t = 0.6 is 1.2 seconds, so due = 2 and the third pass gets (1.2 - 1.0) / 0.5 =
        // 0.4. An inner action of no duration has all its passes due at once, which also keeps the
        // division by d below from being reached.
        int due = t >= 1.0f || d <= 0
                      ? times_
                      : static_cast<int>((static_cast<double>(t) * duration_ + kTimeEpsilon) / d);
        // A long frame can complete several passes; each one still gets its final update, so no
        // call or relative move is lost.
        while (completed_ < due && completed_ < times_ && target_) {
            if (!innerStarted_) inner_->start(target_);
            inner_->update(1.0f);
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
        }
        if (completed_ < times_ && target_) {
            if (!innerStarted_) {
                inner_->start(target_);
                innerStarted_ = true;
            }
            float local =
                static_cast<float>((static_cast<double>(t) * duration_ - completed_ * d) / d);
            inner_->update(std::max(0.0f, std::min(1.0f, local)));
        }
    }
    void stop() override {
        if (innerStarted_) inner_->stop();
        innerStarted_ = false;
        TimedAction::stop();
    }
    TimedAction* clone() const override {
        return keepAutoreleased(new Loop(inner_->clone(), times_));
    }

  private:
    TimedAction* inner_;
    int times_;
    int completed_ = 0;
    bool innerStarted_ = false;
};

// Has no duration and is not a TimedAction, so it cannot be put into a sequence or a repeat; it
// runs until it is stopped.
class Endless : public Action {
  public:
    explicit Endless(TimedAction* inner) : inner_(inner) { inner_->retain(); }
    ~Endless() override { inner_->release(); }
    void start(Node* target) override {
        Action::start(target);
        inner_->start(target);
    }
    void step(float dt) override {
        // A callback inside the inner action may drop the last other reference to this object,
        // which is still used after the step.
        Keep<Endless> self(this);
        inner_->step(dt);
        // One restart per frame at most, so that an action of no duration cannot hang the frame.
        if (target_ && inner_->isDone()) {
            // Read before the restart, because start() sets the inner clock back to zero. If a 1
            // second action stands at 0.95 and the frame adds 0.1, the new round begins 0.05 in,
            // so the rhythm does not drift.
            double rest = inner_->overrun();
            inner_->stop();
            inner_->start(target_);
            if (rest > kTimeEpsilon && inner_->getDuration() > 0)
                inner_->step(static_cast<float>(rest));
        }
    }
    bool isDone() const override { return false; }
    void stop() override {
        inner_->stop();
        Action::stop();
    }
    Action* clone() const override { return keepAutoreleased(new Endless(inner_->clone())); }

  private:
    TimedAction* inner_;
};

// Passes the bent progress to the inner action in place of the even one. An eased sequence is
// therefore bent as a whole, across the borders of its parts.
class Eased : public TimedAction {
  public:
    Eased(TimedAction* inner, Easing easing)
        : TimedAction(inner->getDuration()), inner_(inner), easing_(easing) {
        inner_->retain();
    }
    ~Eased() override { inner_->release(); }
    void start(Node* target) override {
        TimedAction::start(target);
        inner_->start(target);
    }
    void update(float t) override { inner_->update(applyEasing(easing_, t)); }
    void stop() override {
        inner_->stop();
        TimedAction::stop();
    }
    TimedAction* clone() const override {
        return keepAutoreleased(new Eased(inner_->clone(), easing_));
    }

  private:
    TimedAction* inner_;
    Easing easing_;
};

}  // namespace

namespace act {

TimedAction* moveTo(float s, Vec2 p) { return keepAutoreleased(new Slide(s, p, false)); }
TimedAction* moveBy(float s, Vec2 o) { return keepAutoreleased(new Slide(s, o, true)); }
TimedAction* rotateBy(float s, float deg) { return keepAutoreleased(new Turn(s, deg, true)); }
TimedAction* rotateTo(float s, float deg) { return keepAutoreleased(new Turn(s, deg, false)); }
TimedAction* jumpBy(float s, Vec2 o, float h, int jumps) {
    return keepAutoreleased(new Hop(s, o, h, jumps));
}
TimedAction* scaleTo(float s, float scale) { return keepAutoreleased(new Grow(s, scale)); }
TimedAction* fadeTo(float s, int opacity) { return keepAutoreleased(new Fade(s, opacity)); }
TimedAction* delay(float s) { return keepAutoreleased(new Pause(s)); }
TimedAction* call(std::function<void()> fn) { return keepAutoreleased(new Invoke(std::move(fn))); }
TimedAction* sequence(std::initializer_list<TimedAction*> actions) {
    return sequence(std::vector<TimedAction*>(actions));
}
// Null entries are dropped, so callers may leave out a step by passing null. An empty list gives a
// chain of no duration that is done after one step.
TimedAction* sequence(const std::vector<TimedAction*>& actions) {
    std::vector<TimedAction*> parts;
    for (auto* a : actions)
        if (a) parts.push_back(a);
    return keepAutoreleased(new Chain(parts));
}
// Unlike sequence, repeat, forever and ease need an action that is not null, since their
// constructors use it at once.
TimedAction* repeat(TimedAction* a, int times) { return keepAutoreleased(new Loop(a, times)); }
Action* forever(TimedAction* a) { return keepAutoreleased(new Endless(a)); }
TimedAction* ease(TimedAction* a, Easing e) { return keepAutoreleased(new Eased(a, e)); }

}  // namespace act
}  // namespace engine
