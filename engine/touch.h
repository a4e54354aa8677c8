// Touches in design coordinates and the one-touch-at-a-time listener.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
  public:
    Touch(int id, Vec2 location, Vec2 start, Vec2 previous)
        : id_(id), location_(location), start_(start), previous_(previous) {}
    int getId() const { return id_; }
    // Where the finger is, in design (world) coordinates.
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }

  private:
    int id_;
    Vec2 location_, start_, previous_;
};

class TouchEvent {
  public:
    explicit TouchEvent(TouchPhase phase) : phase_(phase) {}
    TouchPhase getPhase() const { return phase_; }

  private:
    TouchPhase phase_;
};

// Offered each new touch in drawing priority (topmost node first); `onBegan` returning true claims
// it. A claimed touch is not offered to listeners below when `swallowTouches` is set. The claimer
// alone then gets the moves, the end or the cancel of that touch.
struct TouchListener {
    std::function<bool(Touch*, TouchEvent*)> onBegan;
    std::function<void(Touch*, TouchEvent*)> onMoved;
    std::function<void(Touch*, TouchEvent*)> onEnded;
    std::function<void(Touch*, TouchEvent*)> onCancelled;
    bool swallowTouches = true;
    bool enabled = true;
};

}  // namespace engine
