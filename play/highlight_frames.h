// The pictures that mark squares on the board, read when the marks are made and again on a
// theme change.
#pragma once

#include <cstdint>

namespace highlightFrames {

inline constexpr const char* kSelection = "item_chess_selected.png";  // the selected piece
inline constexpr const char* kDestination = "item_chess_move_dot.png";
inline constexpr const char* kCapture = "item_chess_capture.png";
inline constexpr const char* kLastMove = "item_chess_last_move.png";  // both squares
inline constexpr const char* kCheck = "item_chess_check.png";
inline constexpr const char* kTurn = "time_turn.png";  // on the clock panel

// A move block's picture by the code standing on its square (0: empty).
inline const char* moveBlock(int8_t valueOnSquare) {
    return valueOnSquare != 0 ? kCapture : kDestination;
}

}  // namespace highlightFrames
