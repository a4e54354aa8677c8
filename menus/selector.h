// A callback: one object and one of its member functions that takes the sender.
// Popups run it to call back into the screen that opened them without knowing its class.
#pragma once

#include "engine/counted.h"

class Selector : public engine::Counted {
  public:
    using Function = void (engine::Counted::*)(engine::Counted* sender);

    // The target is not kept alive by the selector.
    Selector(engine::Counted* target, Function function);

    // A new selector on the heap with one reference held by the caller, never autoreleased:
    // its owner gives it up with release().
    template <class T>
    static Selector* createSelector(T* target, void (T::*function)(engine::Counted* sender)) {
        return new Selector(target, static_cast<Function>(function));
    }

    void setCallbackFunc(engine::Counted* target, Function function);
    template <class T>
    void setCallbackFunc(T* target, void (T::*function)(engine::Counted* sender)) {
        setCallbackFunc(static_cast<engine::Counted*>(target), static_cast<Function>(function));
    }

    // Calls the function on the target with this selector as the sender; nothing when either is
    // unset.
    void excuteCallbackFunc();

  private:
    engine::Counted* target_ = nullptr;
    Function function_ = nullptr;
};
