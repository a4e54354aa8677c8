// Positions in Forsyth-Edwards notation: read into the chess core's records, and written back.
#pragma once

#include <string>

#include "rules/board.h"
#include "rules/position.h"

// team: TEAM_1 ("w") or TEAM_2 ("b"); previousMove: the double step behind the en-passant
// square, else the empty move.
struct FenPosition : Position {
    int halfmoveClock = 0;   // the fifth field, 0 when absent
    int fullmoveNumber = 1;  // the sixth field, 1 when absent
};

// The starting position, Team 1 to move, the empty previous move, every castling allowed.
FenPosition startingPosition();

// Fills position and returns true for a valid FEN; otherwise returns false with a one-line
// reason in error and leaves position untouched. White is Team 1, rank 1 is row 0.
bool parseFen(const std::string& text, FenPosition* position, std::string* error);

// The six-field FEN of the position. The en-passant square is written when the previous move is
// a double step of the side not to move, so parseFen(toFen(p)) gives p back.
std::string toFen(const FenPosition& position);
