/*
 * Keeps a pointer to the current observer and hands out a do-nothing one when it is null.
 */
#include "play/play_observer.h"

namespace playObserver {

namespace {
PlayObserver* current = nullptr;
}  // namespace

void set(PlayObserver* observer) { current = observer; }

PlayObserver& get() {
    static PlayObserver nobody;
    return current != nullptr ? *current : nobody;
}

}  // namespace playObserver
