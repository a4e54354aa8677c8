// Says every move of either side, check, the hint, an undo, a selection, each position of a
// review and the result of the play screens (an observer of the play screens).
#pragma once

#include "play/play_observer.h"

namespace narrator {

// Makes the narrator the play screens' observer (once at launch).
void install();

// While one lives, picking up and putting down pieces is not said (a move typed in the move box
// is said as the move alone).
class QuietSelection {
  public:
    QuietSelection();
    ~QuietSelection();
    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;
};

}  // namespace narrator
