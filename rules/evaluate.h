// Static score of a position, seen from Team 1's side, with one weight table per level.
#pragma once

#include <cstdint>

#include "rules/board.h"

// level is 1, 2 or 3.
int32_t evaluateBoard(const Board* board, int level);
