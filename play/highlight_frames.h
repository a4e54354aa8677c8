// Which picture marks a square the selected piece may move to.
#pragma once

#include <cstdint>

#include "assets/resources.h"

namespace highlightFrames {

// A move block's picture by the code standing on its square (0: empty).
inline const char* moveBlock(int8_t valueOnSquare) {
    return valueOnSquare != 0 ? assets::frames::kCaptureRing : assets::frames::kMoveDot;
}

}  // namespace highlightFrames
