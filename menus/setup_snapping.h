// Where each setup slider snaps to, and the game value stored for each snapped position.
#pragma once

#include <cstddef>

#include "state/difficulty_names.h"

namespace setupSnapping {

struct Row {
    int lowest;  // percentages lowest..highest (inclusive) snap here
    int highest;
    int position;            // the snapped percentage
    int value;               // the game value (1/0 for the colour: the player plays White / Black)
    const char* words = "";  // the snapped choice, as a screen reader says it
};

inline constexpr Row kColor[] = {
    {0, 49, 0, 1, "White"},
    {50, 100, 100, 0, "Black"},
};
inline constexpr Row kDifficulty[] = {
    {0, 12, 0, 1, difficultyNames::kNames[0]},     {13, 37, 25, 2, difficultyNames::kNames[1]},
    {38, 62, 50, 3, difficultyNames::kNames[2]},   {63, 87, 75, 4, difficultyNames::kNames[3]},
    {88, 100, 100, 5, difficultyNames::kNames[4]},
};
// Before "Expert" and "Master" the slider had three stops: 0, 50 and 100 for levels 1 to 3.
// A position stored then is told apart by its level, stored beside it, which no longer matches;
// the five-stop slider marks the positions it stores.
template <std::size_t N>
int positionOfValue(const Row (&table)[N], int value, int fallback) {
    for (const Row& row : table) {
        if (row.value == value) return row.position;
    }
    return fallback;
}
// Minutes per player; -1 is no limit.
inline constexpr Row kTimeLimit[] = {
    {0, 11, 0, -1, "No limit"},       {12, 36, 25, 5, "5 minutes"},
    {37, 61, 50, 15, "15 minutes"},   {62, 88, 75, 30, "30 minutes"},
    {89, 100, 100, 60, "60 minutes"},
};

// Seconds added after each move, offered with every time limit.
inline constexpr Row kIncrement[] = {
    {0, 16, 0, 0, "No increment"},
    {17, 49, 33, 2, "2 seconds a move"},
    {50, 83, 67, 5, "5 seconds a move"},
    {84, 100, 100, 10, "10 seconds a move"},
};

// The row holding the percentage; a percentage outside 0..100 counts as the nearer end.
template <std::size_t N>
const Row& rowFor(const Row (&table)[N], int percent) {
    for (const Row& row : table) {
        if (percent <= row.highest) return row;
    }
    return table[N - 1];
}

}  // namespace setupSnapping
