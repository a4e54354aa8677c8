// What the play screen keeps of the engine's review of its game: the plan, the verdicts reached,
// their reading move by move, the analysis while it runs, and the state of "find the better
// move".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play/review_analysis.h"
#include "rules/review/game_analysis.h"
#include "rules/review/game_review.h"

class ReviewPanel;
namespace engine {
class Node;
}

struct EngineReview {
    // The panel's buttons.
    static constexpr int kTagAnalyse = 40;
    static constexpr int kTagFindBetter = 41;
    static constexpr int kTagNextMistake = 42;
    static constexpr int kTagHint = 43;
    static constexpr int kTagTryAgain = 44;
    static constexpr int kTagEndTry = 45;
    // The squares of the better move on the board under review.
    static constexpr const char* kBetterMoveName = "BETTER_MOVE";
    // The better move beside the history entry under review.
    static constexpr const char* kBetterMoveNoteName = "BETTER_MOVE_NOTE";
    // The class glyph beside a history entry's text.
    static constexpr int kTagClassMark = 500;

    enum class Try { None, Waiting, Judging, Praised, Refused };

    AnalysisPlan plan;
    bool planned = false;
    // The records of the game the plan is of, as the cache keeps them.
    std::string recordsKey;
    std::vector<PositionVerdict> verdicts;
    // The verdicts read move by move, squares named as the screens name them.
    GameReview review;
    // Running, or null.
    std::unique_ptr<ReviewAnalysis> analysis;
    int positionsShown = -1;
    ReviewPanel* panel = nullptr;

    Try tryState = Try::None;
    int tryMove = -1;  // the move tried again
    int picked = -1;   // the square of the piece picked up
    Move played{};
    bool hasPlayed = false;
    Board triedBoard{};  // the position after the try
    std::string playedSan;
    std::string answerSan;  // the engine's reply to a refused try
    bool hint = false;
    // Searches the position after the player's try.
    std::unique_ptr<ReviewAnalysis> judge;
    AnalysisPlan judgePlan;

    bool analysed() const {
        for (const PositionVerdict& verdict : verdicts)
            if (verdict.evaluated) return true;
        return false;
    }
    int positionsDone() const {
        int done = 0;
        for (const PositionVerdict& verdict : verdicts) done += verdict.evaluated ? 1 : 0;
        return done;
    }
};
