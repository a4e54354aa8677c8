/*
 * Turns the verdicts on the positions around a move into that move's review and adds it to its
 * side's tallies. Scores stay in Team 1's view, while chances, loss, class and accuracy are the
 * mover's. SAN is written through the process-wide castling flags, so they are set to the rights
 * of the position at hand before toSan and put back at the end.
 */
#include "rules/review/game_review.h"

#include <cassert>

namespace {

// The promotion kind counts here: promoting to a knight where the engine chose a queen is a
// different move.
bool sameMove(const Move& a, const Move& b) {
    return a.piece == b.piece && a.fromRow == b.fromRow && a.fromCol == b.fromCol &&
           a.toRow == b.toRow && a.toCol == b.toCol && promotionKind(&a) == promotionKind(&b);
}

int forMover(int team1Score, int team) { return team == TEAM_1 ? team1Score : -team1Score; }

// The sum stays with the caller so that the mean can be taken anew after an evaluated move; a side
// with none evaluated keeps -1.
void count(SideReview* side, const MoveReview& move, double* accuracySum) {
    if (!move.evaluated) return;
    ++side->movesEvaluated;
    *accuracySum += move.accuracy;
    side->accuracy = *accuracySum / side->movesEvaluated;
    if (move.moveClass == MoveClass::Inaccuracy) ++side->inaccuracies;
    if (move.moveClass == MoveClass::Mistake) ++side->mistakes;
    if (move.moveClass == MoveClass::Blunder) ++side->blunders;
}

}  // namespace

GameReview reviewGame(const AnalysisPlan& plan, const std::vector<PositionVerdict>& verdicts,
                      RankNames ranks) {
    assert(verdicts.size() == plan.positions.size());
    CastlingRights kept = saveCastlingRights();
    GameReview review;
    review.complete = true;
    for (const PositionVerdict& verdict : verdicts) review.complete &= verdict.evaluated;
    double sums[2] = {0, 0};
    for (std::size_t i = 0; i < plan.moves.size(); ++i) {
        const DeepRoot& root = plan.positions[i].root;
        const PositionVerdict& before = verdicts[i];
        const PositionVerdict& after = verdicts[i + 1];
        MoveReview move;
        move.move = plan.moves[i];
        move.team = root.team;
        restoreCastlingRights(root.castling);
        move.san = toSan(&root.board, root.team, &root.previousMove, move.move, ranks);
        move.evaluated = before.evaluated && after.evaluated;
        if (move.evaluated) {
            move.scoreBefore = before.score;
            move.scoreAfter = after.score;
            // With Team 2 to move, scores of -100 before and 100 after become 100 and -100 for the
            // mover: chances of about 0.62 and 0.38, a loss near 0.24, a blunder.
            move.chanceBefore = expectedScore(forMover(before.score, move.team));
            move.chanceAfter = expectedScore(forMover(after.score, move.team));
            bool enginesOwn = before.hasBestMove && sameMove(before.bestMove, move.move);
            // The engine's own move loses nothing: what its two searches disagree by is noise.
            double loss = move.chanceBefore - move.chanceAfter;
            move.loss = enginesOwn || loss < 0 ? 0 : loss;
            move.moveClass = classOfLoss(move.loss);
            move.accuracy = moveAccuracy(move.loss);
            if (before.hasBestMove && !enginesOwn) {
                move.hasBetterMove = true;
                move.betterMove = before.bestMove;
                move.betterSan =
                    toSan(&root.board, root.team, &root.previousMove, before.bestMove, ranks);
            }
        }
        bool team1 = move.team == TEAM_1;
        count(team1 ? &review.team1 : &review.team2, move, &sums[team1 ? 0 : 1]);
        review.moves.push_back(move);
    }
    restoreCastlingRights(kept);
    return review;
}

std::vector<int> movesOfClass(const GameReview& review, MoveClass atLeast) {
    std::vector<int> found;
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        // None is ruled out by itself, so asking for None at least still leaves out unclassed and
        // unevaluated moves; the comparison relies on the enum's rising order.
        if (review.moves[i].moveClass != MoveClass::None && review.moves[i].moveClass >= atLeast)
            found.push_back(static_cast<int>(i));
    }
    return found;
}
