// A position as a plain value: the board, the side to move, its own castling rights and the move
// that led to it. The functions that take one (movegen.h, execute.h, attacks.h, draws.h,
// search.h) read and write only their arguments, so two games can be played and searched on two
// threads at once.
#pragma once

#include "rules/board.h"

// True means that castling on that side is no longer allowed for that team.
struct CastlingRights {
    bool team1KingSideLost;
    bool team1QueenSideLost;
    bool team2KingSideLost;
    bool team2QueenSideLost;
};

struct Position {
    Board board{};
    int team = TEAM_1;  // TEAM_1 or TEAM_2 to move
    CastlingRights castling{false, false, false, false};
    // The move that led here (read for en passant only), else the empty move.
    Move previousMove{0, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, 0};
};
