// evaluateBoard computed from square sets: the same score, from attack maps and bit counts.
#pragma once

#include <cstdint>

#include "rules/fast/position.h"

struct FastWeights {
    int32_t value[7];  // by kind 1..6
    int32_t bonus[7];  // added for an unattacked piece: value / divisor, the full king weight
    int32_t pawnAdvance;
};

// level 1..3, read as the nearest level outside that range (as evaluateBoard does).
const FastWeights& fastWeightsFor(int level);

// Every square the team's pieces attack.
Bitboard attackMap(const PieceSets& sets, int team);

// The score, given both teams' attack maps of the same position.
int32_t scoreWithAttacks(const PieceSets& sets, const FastWeights& weights, Bitboard team1Attacks,
                         Bitboard team2Attacks);

int32_t fastEvaluate(const PieceSets& sets, const FastWeights& weights);
