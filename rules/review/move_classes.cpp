/*
 * Maps a deep-search score to the mover's chances, and the loss between two such chances to a
 * class, a glyph and an accuracy; scoreText stands apart and formats a score for display.
 */
#include "rules/review/move_classes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rules/deep/search.h"

namespace {

constexpr double kCentipawnScale = 200.0;
constexpr double kAccuracyScale = 0.15;

}  // namespace

double expectedScore(int scoreForMover) {
    if (scoreForMover >= DEEP_MATE_BOUND) return 1.0;
    if (scoreForMover <= -DEEP_MATE_BOUND) return 0.0;
    return 1.0 / (1.0 + std::exp(-scoreForMover / kCentipawnScale));
}

MoveClass classOfLoss(double loss) {
    // Tested from the gravest class down, with inclusive bounds: a loss of 0.12 fails 0.20, passes
    // 0.10 and is a mistake.
    if (loss >= kBlunderLoss) return MoveClass::Blunder;
    if (loss >= kMistakeLoss) return MoveClass::Mistake;
    if (loss >= kInaccuracyLoss) return MoveClass::Inaccuracy;
    return MoveClass::None;
}

const char* moveClassName(MoveClass moveClass) {
    switch (moveClass) {
        case MoveClass::Inaccuracy:
            return "inaccuracy";
        case MoveClass::Mistake:
            return "mistake";
        case MoveClass::Blunder:
            return "blunder";
        case MoveClass::None:
            break;
    }
    return "";
}

const char* moveClassGlyph(MoveClass moveClass) {
    switch (moveClass) {
        case MoveClass::Inaccuracy:
            return "?!";
        case MoveClass::Mistake:
            return "?";
        case MoveClass::Blunder:
            return "??";
        case MoveClass::None:
            break;
    }
    return "";
}

double moveAccuracy(double loss) {
    // A negative loss counts as 0, which keeps the figure from passing 100.
    return 100.0 * std::exp(-(loss > 0 ? loss : 0) / kAccuracyScale);
}

std::string scoreText(int score) {
    if (std::abs(score) >= DEEP_MATE_BOUND) {
        // Half-moves are rounded up to full moves: 5 to the mate give (5 + 1) / 2 = 3, so "#3",
        // and 4 give "#2".
        int plies = DEEP_MATE_SCORE - std::abs(score);
        return std::string(score > 0 ? "#" : "#-") + std::to_string((plies + 1) / 2);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score / 100.0);
    return text;
}
