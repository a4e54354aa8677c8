// One move in a history line: its pictures and its text, which it can show in either notation.
#pragma once

#include <string>

#include "engine/node.h"
#include "state/move_undo.h"

namespace engine {
class Label;
}

// A half-move as the history keeps it; its entry is built only while its line is near the view.
struct HistoryMove {
    bool side = false;  // Team 2's move
    int movedPiece = 0;
    int capturedPiece = 0;
    int from = 0;
    int to = 0;
    int promotion = 0;
    // The game's record of the move, for its notation, written once its entry is first built.
    MoveUndo record{};
    bool hasRecord = false;
    bool sanKnown = false;
    std::string san;
};

class HistoryEntry : public engine::Node {
  public:
    // coordinates: "E2xE4"; san: "e4" (empty when it could not be worked out).
    static HistoryEntry* create(const std::string& coordinates, const std::string& san);
    HistoryEntry(const std::string& coordinates, const std::string& san)
        : coordinates_(coordinates), san_(san) {}

    // The text in standard algebraic notation or in the from-to squares; the squares also when
    // there is no standard text.
    const std::string& text(bool standardNotation) const {
        return standardNotation && !san_.empty() ? san_ : coordinates_;
    }
    const std::string& coordinates() const { return coordinates_; }
    const std::string& san() const { return san_; }

  private:
    std::string coordinates_;
    std::string san_;
};
