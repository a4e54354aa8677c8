// How much a move gave away: the mover's expected score before and after it, the class of the
// loss (inaccuracy, mistake, blunder) and an accuracy figure, from scores of the deep search.
#pragma once

#include <string>

// The mover's expected score (0 a loss, 1 a win) for a score of the deep search from the
// mover's side: a logistic of the centipawns, 1/(1 + e^(-cp / 200)), so that a pawn up from an
// even position is worth about 0.62; a mate for the mover is 1, a mate against it 0. The scale
// is Stockfish's 250 over the 1.25 by which Stockfish's centipawns exceed the deep search's on
// the same positions (tools/review-bench.sh), so both engines' scores mean the same chances.
double expectedScore(int scoreForMover);

// The classes by the loss in expected score (before the move less after it, from the mover's
// side): an inaccuracy from 0.05, a mistake from 0.10, a blunder from 0.20. Giving away a knight
// from an even position (a loss of about 0.32) is a blunder, a pawn (about 0.12) a mistake.
enum class MoveClass { None, Inaccuracy, Mistake, Blunder };

constexpr double kInaccuracyLoss = 0.05;
constexpr double kMistakeLoss = 0.10;
constexpr double kBlunderLoss = 0.20;

MoveClass classOfLoss(double loss);

// "inaccuracy", "mistake", "blunder", or "" for none.
const char* moveClassName(MoveClass moveClass);
// The PGN annotation glyph: "?!", "?", "??", or "" for none.
const char* moveClassGlyph(MoveClass moveClass);

// The accuracy of one move, 100 for a move that loses nothing and falling off with the loss:
// 100 * e^(-loss / 0.15), so 72 for an inaccuracy's 0.05, 51 for a mistake's 0.10 and 26 for a
// blunder's 0.20. A side's accuracy is the mean over its moves.
double moveAccuracy(double loss);

// A score of the deep search as a chess program writes it, from the side whose view it is:
// pawns with two decimals ("0.35", "-1.20"), or "#3" and "#-3" for a mate in three moves for or
// against it ("#0" and "#-0": the mate is on the board).
std::string scoreText(int score);
