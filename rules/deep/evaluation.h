// The static evaluation of the "Expert" and "Master" players: material and piece-square terms
// tapered between middlegame and endgame, pawn structure, mobility, king safety, and a drive of
// the lone king to the edge so that won endings are converted.
#pragma once

#include <cstdint>

#include "rules/fast/position.h"

// Centipawns of one pawn in the endgame; the mate scores of the search sit far above any sum.
constexpr int DEEP_PAWN_VALUE = 100;

// The score for the side to move (positive: it stands better).
int deepEvaluate(const FastPosition& position);

// Material value of a kind 1..6 for ordering and pruning (the king counts 0).
int deepPieceValue(int kind);

// isInsufficientMaterial of the draws on square sets, fast enough for every node of the search.
bool deepInsufficientMaterial(const PieceSets& sets);
