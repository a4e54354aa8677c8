// Console printers of pieces, boards and moves, for diagnostics only.
#pragma once

#include "rules/board.h"

// Piece name, "EMPTY", or "" for a code outside the table.
const char* toString(int8_t code);
void printBoard(const Board* board);
void printMove(const Move* move);
