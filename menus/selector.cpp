/*
 * Stores a target with one of its member functions and calls it, passing the selector itself as
 * sender.
 */
#include "menus/selector.h"

Selector::Selector(engine::Counted* target, Function function)
    : target_(target), function_(function) {}

void Selector::setCallbackFunc(engine::Counted* target, Function function) {
    target_ = target;
    function_ = function;
}

void Selector::excuteCallbackFunc() {
    if (target_ == nullptr || function_ == nullptr) return;
    (target_->*function_)(this);
}
