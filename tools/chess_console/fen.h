// Reads a position in Forsyth-Edwards notation into the chess core's records.
#pragma once

#include <string>

#include "rules/board.h"
#include "rules/execute.h"

struct FenPosition {
    Board board;
    int team;           // TEAM_1 ("w") or TEAM_2 ("b")
    Move previousMove;  // the double step behind the en-passant square, else the empty move
    CastlingRights castling;
};

// The starting position, Team 1 to move, the empty previous move, every castling allowed.
FenPosition startingPosition();

// Fills position and returns true for a valid FEN; otherwise returns false with a one-line
// reason in error and leaves position untouched. White is Team 1, rank 1 is row 0.
bool parseFen(const std::string& text, FenPosition* position, std::string* error);
