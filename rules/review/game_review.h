// The verdicts of a game's analysis read move by move: the score before and after each move,
// the mover's loss in expected score, its class, the engine's better move, and each side's
// accuracy. Call it on the thread that owns the castling flags (it writes SAN).
#pragma once

#include <string>
#include <vector>

#include "rules/review/game_analysis.h"
#include "rules/review/move_classes.h"
#include "rules/san.h"

struct MoveReview {
    Move move{};
    std::string san;
    int team = TEAM_1;       // the mover
    bool evaluated = false;  // both positions around the move are; nothing below holds before
    int scoreBefore = 0;     // Team 1's side, as PositionVerdict::score
    int scoreAfter = 0;
    double chanceBefore = 0;  // the mover's expected score
    double chanceAfter = 0;
    double loss = 0;  // chanceBefore - chanceAfter, 0 at least, 0 for the engine's own move
    MoveClass moveClass = MoveClass::None;
    double accuracy = 100;
    // The engine's move where the played one is another.
    bool hasBetterMove = false;
    Move betterMove{};
    std::string betterSan;
};

struct SideReview {
    int movesEvaluated = 0;
    double accuracy = -1;  // the mean of its moves' accuracies; -1 with no move evaluated
    int inaccuracies = 0;
    int mistakes = 0;
    int blunders = 0;
};

struct GameReview {
    std::vector<MoveReview> moves;
    SideReview team1;
    SideReview team2;
    bool complete = false;  // every position evaluated
};

// verdicts: one per position of the plan, as GameAnalysis::verdicts() (unevaluated ones leave
// their moves out of the figures).
GameReview reviewGame(const AnalysisPlan& plan, const std::vector<PositionVerdict>& verdicts,
                      RankNames ranks);

// Moves of the review of one class at least (for stepping from mistake to mistake): their
// indices, oldest first.
std::vector<int> movesOfClass(const GameReview& review, MoveClass atLeast);
